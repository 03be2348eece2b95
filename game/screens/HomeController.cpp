/*
 * Sets the home screen's switch pictures and music in Awake, then runs a timed chain from Start:
 * Intro shows the title and schedules IntroEnd, which loops the idle clip and handles the first
 * run. The stored first-open mark decides that case, and firstTimeOpenApp carries the answer to
 * PlayScene, which ButtonPlay asks for its target. The sound and music state lives in MainAudio;
 * the toggles here read it, flip it and change the picture to match.
 */
#include "game/screens/HomeController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/Loading.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

constexpr const char* FIRST_OPEN_KEY = "is_firt_open_app";
// The owned boosters a first run starts with, one each.
constexpr const char* STARTER_BOOSTERS[] = {"Rainbow", "Hawk_Eye", "Fireball", "Crusher"};

// A missing image or an unknown sprite name leaves the current picture as it is.
void Show(eng::Image* image, const std::string& sprite) {
  if (!image) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
}

}  // namespace

void HomeController::Awake() {
  if (Loading::load) Loading::load->ActiveScene();
  MainAudio* audio = MainAudio::main;
  const bool soundOff = audio && audio->sound == MainAudio::State::Off;
  const bool musicOff = audio && audio->music == MainAudio::State::Off;
  Show(soundImage.Get(), soundOff ? soundOffSprite : soundOnSprite);
  Show(musicImage.Get(), musicOff ? musicOffSprite : musicOnSprite);
  if (audio) {
    audio->StopSound(TypeAudio::BackgroundSelectMap);
    // Music that is already playing goes on instead of starting over.
    if (!audio->IsPlaying(TypeAudio::bg_home)) audio->PlaySound(TypeAudio::bg_home);
  }
  EventTracking::SetScreenView("HomeScene");
}

void HomeController::Start() {
  GameManager::ResetVideoFlag();
  StartRoutine(Intro());
}

eng::Routine HomeController::Intro() {
  co_await eng::EndOfFrame();
  homeAnimSkin = eng::Localization::Shared().CurrentLanguage() == "Japanese" ? "Japan" : "English";
  // The skin is set while the title is still hidden, so it never shows in the wrong language.
  homeSkeleton.Call([this](eng::SkeletonAnimation& s) { s.SetSkin(homeAnimSkin); });
  eng::RectTransform* title = homeAnim.Get();
  if (title) title->gameObject().SetActive(true);
  co_await eng::NextFrame();
  homeAnimClip = "Appear";
  float appear = APPEAR_SECONDS;
  if (eng::SkeletonAnimation* skeleton = homeSkeleton.Get()) {
    skeleton->SetAnimation(0, homeAnimClip, false);
    skeleton->SetToSetupPose();
    if (skeleton->HasAnimation(homeAnimClip)) appear = skeleton->AnimationDuration(homeAnimClip);
  }
  // The title is read again because the object may have gone during the wait. It grows from 0.3 to
  // full size over the clip's own length, so both end together.
  if ((title = homeAnim.Get())) {
    title->transform().SetLocalScale({0.3f, 0.3f, 1});
    eng::Tween::Scale(&title->gameObject(), 1.0f, appear).SetEase(eng::Ease::OutBack);
  }
  // The delayed call can outlive this screen; through the reference it then does nothing.
  eng::Ref<HomeController> self(this);
  eng::DelayedCalls::After(appear, [self] {
    if (HomeController* home = self.Get()) home->IntroEnd();
  });
}

void HomeController::IntroEnd() {
  homeAnimClip = "Idle";
  homeSkeleton.Call([this](eng::SkeletonAnimation& s) { s.SetAnimation(0, homeAnimClip, true); });
  if (eng::Prefs::GetInt(FIRST_OPEN_KEY, 0) != 0) {
    const std::int64_t level = RemoteConfigController::GetValue("game_play_level_display_home_ads").LongValue();
    const bool show = RemoteConfigController::GetValue("display_home_ads").BooleanValue();
    // The level counts as reached when equal: with a remote value of 5, a best level of 5 turns
    // the switch on and 4 does not. Nothing here turns it off again.
    if (show && !displayHomeAds && Settings::GetBestLevel() >= level) displayHomeAds = true;
    return;
  }
  // Set only in the visit that finds no mark; a later visit in the same run finds the mark and
  // returns above.
  firstTimeOpenApp = true;
  // The first-run mark and the starter gift together: a kill between them would give it again, or never.
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt(FIRST_OPEN_KEY, 1);
  for (const char* booster : STARTER_BOOSTERS) Settings::AddCount(booster, 1);
}

// Until IntroEnd has run the flag is false, so an early press on a first run opens the
// level-select map.
std::string HomeController::PlayScene() const {
  return std::string(firstTimeOpenApp ? GameManager::SCENE_MAINSCENE : GameManager::SCENE_SELECTMAP);
}

void HomeController::ButtonPlay() {
  // One scene change per visit, however often Play is pressed during the fade.
  if (loading_) return;
  // Never reset here; a newly built home screen starts with its own flag.
  loading_ = true;
  MainAudio::Play(TypeAudio::Button);
  const std::string scene = PlayScene();
  if (Loading::load)
    Loading::load->LoadScene(scene, false);
  else
    eng::SceneManager::LoadSceneAsync(scene);
}

eng::Routine HomeController::Play() {
  co_await eng::NextFrame();
  if (Loading::load)
    Loading::load->UnloadScene(GameManager::SCENE_HOME);
  else
    eng::SceneManager::UnloadSceneAsync(GameManager::SCENE_HOME);
}

// The argument is ignored: the new state is the opposite of what MainAudio holds. The click is
// requested before the change, under the old setting.
void HomeController::ToggleSound(bool) {
  MainAudio::Play(TypeAudio::Button);
  MainAudio* audio = MainAudio::main;
  if (!audio) return;
  if (audio->sound == MainAudio::State::Off) {
    Show(soundImage.Get(), soundOnSprite);
    audio->SetSoundOn();
  } else {
    Show(soundImage.Get(), soundOffSprite);
    audio->SetSoundOff();
  }
}

void HomeController::ToggleMusic(bool) {
  MainAudio::Play(TypeAudio::Button);
  MainAudio* audio = MainAudio::main;
  if (!audio) return;
  if (audio->music == MainAudio::State::Off) {
    Show(musicImage.Get(), musicOnSprite);
    audio->SetMusicOn();
  } else {
    Show(musicImage.Get(), musicOffSprite);
    audio->SetMusicOff();
  }
}

void HomeController::Update() {
  if (eng::Input::BackPressed()) eng::Device::Quit();
}

}  // namespace game
