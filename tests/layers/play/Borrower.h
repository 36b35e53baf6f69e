#pragma once

#  include <game/story/StoryManager.h>
