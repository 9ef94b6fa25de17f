// The skeleton every stage scene stands on: creation and scaling, the settings panel and the background, the
// Next button, the two teaching hands, the praise after a step, the end of the stage and the scene change with
// its ad, and the carrying of things (Carry.h). A stage supplies its own values (StageValues, one designated
// initialiser block), its hint table and its carry table; the rest is shared.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Action.h"
#include "Engine.h"
#include "Input.h"
#include "Node.h"
#include "ParticleEffect.h"
#include "app/Screen.h"
#include "stages/common/Carry.h"

class SettingPanel;
namespace tavolette {
class StoveKit;
}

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
    // The step waiting now: its line (empty when none), and the line the child heard for it when it came
    // (its own, or the stage's).
    const std::string& promptLine() const { return prompt.line; }
    const std::string& promptHeard() const { return prompt.heard; }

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
    // After the Next button's flight of `flight` s, "Tap Next!" and a tap hand beside it.
    void promptNextWhenLanded(float flight);
    // The ad the table names, then the next scene behind a 1.0 s fade. Runs once: a second call (a double
    // tap whose bounces both finish) changes nothing.
    virtual void ChangeScene();
    // The Next button's usual press: "tap.mp3", bounce, then ChangeScene.
    void pressNext();
    // Whether ChangeScene has run.
    bool isLeaving() const { return leavingStage; }

    // Step prompts: the step that now waits for the child, its spoken line and the hand that shows it. A
    // prompt says its line when it starts (unless the stage has just said it itself, or the step before had
    // the same words), shows its hand, and after 8 s with no touch and no voice speaking says the line and
    // shows the hand again, every 8 s, until the next prompt or endPrompt. It keeps quiet while the
    // thing it points at does not wait (busy at 254, unused, hidden or parked off screen), while
    // something is carried and once the scene is being left; every touch starts the 8 s over.
    //
    // A drag: the hint hand moves from `from` to `to` (the same loop as ShowHint), or `hand` shows it.
    void promptDrag(const std::string& line, eng::Node* from, eng::Node* to, bool saidAlready = false,
                    std::function<void()> hand = nullptr);
    // A tap: the tap hand (made when the stage has none) stands beside `what`, its fingertip on it, or at
    // `handAt` (the hand's place, in the scene) when given.
    void promptTap(const std::string& line, eng::Node* what, bool saidAlready = false,
                   std::optional<eng::Vec2> handAt = std::nullopt);
    // Prompts the current hint state's step (hintLine, hintTarget) when its object waits; ShowHint does this
    // for a hint state it has not prompted yet.
    void promptHintStep(bool showHand = true);
    // Whether a thing waits for the child: shown, on screen, neither busy (254) nor unused (0).
    static bool waits(const eng::Node* node);
    static bool onScreen(const eng::Node* node);
    // Of `nodes`, the one nearest the middle of a scrolling list's window (null when none is in it).
    static eng::Node* firstInView(const std::vector<eng::Node*>& nodes, const eng::Node* window);
    // The stage said this other line for the step when it came (its own line comes when idle).
    void promptHeardAs(const std::string& file) { prompt.heard = file; }
    // The step is under way: no more prompts for it.
    void endPrompt();
    // The stove's switch prompts "Turn on the stove!" and "Turn off the stove!" when it becomes ready.
    void promptStove(tavolette::StoveKit& stove);
    // The line a hint state's step says (see ShowHint), and whether the stage already says it itself when
    // the step comes. A state without a line prompts nothing.
    struct HintLine {
        std::string line;
        bool saidByStage = false;
    };
    virtual HintLine hintLine(int state) { return {}; }
    // Plays a spoken line (the audio engine ends the one speaking).
    void sayLine(const std::string& file);
    // Whether a voice is still speaking, whoever started it.
    bool voiceSpeaking() const;
    static constexpr double kIdlePrompt = 8.0;   // seconds without a touch before a step is prompted again

    eng::SpritePtr background, nextButton, hintHand, tapHand;
    std::shared_ptr<eng::ParticleEffect> toolParticle, levelParticle;
    std::shared_ptr<SettingPanel> settingPanel;
    int hintState = 0;

private:
    struct Prompt {
        bool active = false;
        bool held = false;        // something is being carried
        std::string line;
        std::string heard;
        double sayAt = 0;         // > 0: the line waits for the praise to finish
        eng::Node* from = nullptr;
        eng::Node* to = nullptr;  // null for a tap
        std::optional<eng::Vec2> handAt;
        std::function<void()> hand;  // the stage's own way of showing the gesture
        int hintState = 0;        // the hint state it was started for (0: started by promptDrag/promptTap)
        double quietSince = 0;    // the last prompt, touch or lifted finger
    };
    void startPrompt(Prompt p, bool saidAlready, bool showHand = true);
    void showPromptHand();
    void tickPrompt();
    bool promptStillWaits() const;
    void pulseTapHand();
    eng::Node* ensureTapHand();

    Prompt prompt;
    int promptedHintState = 0;
    std::string lastPromptLine;
    double lastPraiseStart = -1e9;
    // How long a new step's line lets the praise run before it: the short praise voices are over by then, a
    // longer one gives way.
    static constexpr double kPraiseLength = 1.0;
    bool leavingStage = false;
    bool handCancelledTouches = false;
};
