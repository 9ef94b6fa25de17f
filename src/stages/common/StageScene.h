// The skeleton every stage scene stands on: creation and scaling, the settings panel and the background, the
// Next button, the two teaching hands, the praise after a step, the end of the stage and the scene change with
// its ad, and the carrying of things (Carry.h). A stage supplies its own values (StageValues, one designated
// initialiser block), its hint table and its carry table; the rest is shared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Action.h"
#include "Engine.h"
#include "Input.h"
#include "Node.h"
#include "ParticleEffect.h"
#include "app/Screen.h"
#include "stages/common/Carry.h"

class SettingPanel;

class StageScene : public tavolette::Screen {
public:
    enum class Ad { None, Full, Video };
    struct StageValues {
        std::string background = "Coocking_Bg.png";   // "Decoration_bg.png" in decoration and eating stages
        eng::Vec2 praisePoint{384, 365};                // design; where ToolCompleteParticle bursts
        eng::Vec2 levelParticlePoint{397, 437};         // design; LevelComplete's particle
        int levelParticleZ = 100000;
        bool nextEaseBackInOut = false;                 // the Next button's flight in LevelComplete
        eng::Vec2 nextButtonPark{2705, 860};            // plain; (1705, 860) in three first stages
        float hintHandScale = 0.8f;                     // times (scaleX, scaleY)
        int hintHandZ = 10002;
        bool hasTapHand = false;
        bool showHintStopsHand = false;                 // EggToast_S1 stops the hand before a new hint loop
        std::string levelCompleteVoice;                 // played before "LevelComplete.mp3" (Omlet_S1)
        std::string nextScene;                          // class name of the scene ChangeScene opens
        Ad adBeforeNext = Ad::None;
    };

    // The scene ChangeScene opens (for the registry's check that every stage leads somewhere).
    const std::string& nextSceneName() const { return values.nextScene; }

protected:
    StageScene() = default;
    explicit StageScene(StageValues v) : values(std::move(v)) {}

    // Given to the constructor (or filled in before initStage).
    StageValues values;
    // What the child can pick up and carry, and where each thing goes. Fed every touch before the stage's own
    // handlers; a touch the system cancels ends a carry like a lifted finger.
    tavolette::CarryTable carry{[this] { HideHint(); }, [this] { ShowHint(); }};

    // Opening of init: touch listener (began/moved/ended, no cancel) on this scene, scaleX/scaleY, the
    // settings panel at z 1000 and the background at z 0. Returns false if the scene base fails.
    // The carry table sees each touch first; a cancelled touch ends a carry like a lifted finger.
    bool initStage();
    // Cooking stages end init with these: `nextButton` pulsing at its park, `tapHand` (when the stage has
    // one) pulsing at plain (2705, 510), `hintHand` at plain (12705, 510).
    // A touch the system takes away (a call, a gesture, a scene change) is also given to the stage's own
    // onTouchEnded, for stages that follow a finger by hand (a whisk, a knife).
    void watchCancelledTouches();
    void addNextButton();
    void addHands();

    // The stage's step machine.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event) { return true; }
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event) {}
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event) {}

    // The hint table: for a hint state, the source and target nodes; {null, null} for a state without hint.
    // ShowHint takes both nodes' places when it is called, converted into the hint hand's space.
    virtual std::pair<eng::Node*, eng::Node*> hintTarget(int state) { return {nullptr, nullptr}; }
    void ShowHint();
    void HideHint();
    void MoveHandIndication(eng::Vec2 from, eng::Vec2 to);
    // "particle.mp3", a random praise voice "Appri_%d.mp3" (1..6) and a new "ToolCompleteParticle.plist"
    // effect at the praise point, z 100.
    void ToolCompleteParticle();
    // Cooking stages' end: sounds, "LevelCompletionParticle.plist", the Next button flies to design (705, 860).
    virtual void LevelComplete();
    // The ad the table names, then the next scene behind a 1.0 s fade. Runs once: a second call (a double
    // tap whose bounces both finish) changes nothing.
    virtual void ChangeScene();
    // The Next button's usual press: "tap.mp3", bounce, then ChangeScene.
    void pressNext();
    // Whether ChangeScene has run.
    bool isLeaving() const { return leavingStage; }

    eng::SpritePtr background, nextButton, hintHand, tapHand;
    std::shared_ptr<eng::ParticleEffect> toolParticle, levelParticle;
    std::shared_ptr<SettingPanel> settingPanel;
    int hintState = 0;

private:
    bool leavingStage = false;
    bool handCancelledTouches = false;
};
