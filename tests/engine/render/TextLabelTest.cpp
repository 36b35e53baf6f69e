/*
 * Checks how a label with the UpperCase tag turns its text into capitals. The label keeps the text
 * as given and a separate displayed text, which is worked out when the text changes, from the tag,
 * the language and the rich-text setting of that moment. The language is shared by all labels, so
 * each test sets it through a guard.
 */
#include <gtest/gtest.h>

#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Puts the shared language back to "en" when the scope ends, also after a failed assertion, so a
// Turkish case cannot leak into the next test.
struct UpperCaseLanguage {
    explicit UpperCaseLanguage(std::string code) { Text::SetUpperCaseLanguage(std::move(code)); }
    ~UpperCaseLanguage() { Text::SetUpperCaseLanguage("en"); }
};

// A null tag leaves the object untagged, so its text is shown as written.
Text* MakeLabel(TestWorld& w, const char* tag) {
    GameObject* o = w.engine().CreateObject<RectTransform>("Title");
    if (tag) o->SetTag(tag);
    return AddGraphic<Text>(*o);
}

struct UpperCase {
    const char* language;
    const char* text;
    const char* shown;
};

TEST(TextLabelTest, UpperCaseTagUsesTheGamesLanguageAndSparesMarkup) {
    const UpperCase cases[] = {
        {"en", "istanbul", "ISTANBUL"},
        {"tr", "istanbul", "İSTANBUL"},
        {"ru", "привет, <b>мир</b>", "ПРИВЕТ, <b>МИР</b>"},
        {"en", "<color=#ffcc00>gold</color> key", "<color=#ffcc00>GOLD</color> KEY"},
        {"de", "straße", "STRASSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestWorld w;
        // Set before the text, because SetText is what applies it. The capitals are not always one
        // for one: Turkish i becomes a dotted İ, and ß becomes two letters.
        UpperCaseLanguage language(c.language);
        Text* label = MakeLabel(w, "UpperCase");
        label->SetText(c.text);
        EXPECT_EQ(label->displayedText(), c.shown);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST(TextLabelTest, TagAndLanguageAreReadAtEveryTextChange) {
    TestWorld w;
    UpperCaseLanguage language("tr");
    Text* label = MakeLabel(w, nullptr);
    label->SetText("iz");
    EXPECT_EQ(label->displayedText(), "iz");

    label->gameObject()->SetTag("UpperCase");
    EXPECT_EQ(label->displayedText(), "iz");  // not until the text changes
    label->AppendText("mir");
    EXPECT_EQ(label->displayedText(), "İZMİR");
    EXPECT_EQ(label->text(), "izmir");

    Text::SetUpperCaseLanguage("en");
    // Changing the language alone leaves the shown text as it was; the next SetText picks up the
    // new rules.
    EXPECT_EQ(label->displayedText(), "İZMİR");
    label->SetText("izmir");
    EXPECT_EQ(label->displayedText(), "IZMIR");

    // Without rich text the tags are letters too.
    label->SetSupportRichText(false);
    label->SetText("<b>x</b>");
    EXPECT_EQ(label->displayedText(), "<B>X</B>");
}

}  // namespace
