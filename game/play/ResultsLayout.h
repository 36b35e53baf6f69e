#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

// Where the results panel's board and its two offers go on a screen of a given size in canvas
// units. Where the screen is wide enough the offers stand beside the board, as on the 16:9
// screen the panel was drawn for; on narrower screens the board shrinks as far as it must and the
// offers line up under it, so both always show whole.
struct ResultsPlaces {
    float boardScale = 1;
    engine::Vector2 board;
    // The offers' row: its scale, and each offer's place in the row's own units.
    float rowScale = 1;
    engine::Vector2 fillStar, doubleCoins;
};

class ResultsLayout : public engine::Component {
public:
    // The board as drawn (its badge and the two outer finish buttons reach past its sides).
    static constexpr engine::Vector2 kBoardSize{1100, 880};
    static constexpr float kBoardReach = 700;
    // An offer's button, and how far its price line reaches below its middle.
    static constexpr engine::Vector2 kOfferSize{360, 150};
    static constexpr float kOfferBelow = 145;
    static constexpr engine::Vector2 kBesidePlace{760, -60};
    static constexpr float kMargin = 20, kGap = 20, kSmallestOffers = 0.75f;

    static ResultsPlaces Places(engine::Vector2 canvasSize);

    // Set by the scene builder: the board, the row holding the offers (and the coin pop-ups that
    // come over to them), the two offers.
    engine::Ref<engine::GameObject> board, row, fillStar, doubleCoins;

    // Brings a coin pop-up of the play screen into the row, onto the offer whose coins it counts,
    // and keeps it there.
    void BringOver(engine::GameObject* popUp, engine::GameObject* offer);

    int executionOrder() const override { return 100; }  // after the canvas has sized itself

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    engine::Vector2 applied_{-1, -1};
    struct Follower {
        engine::Ref<engine::GameObject> popUp, offer;
    };
    std::vector<Follower> followers_;
};

}  // namespace game
