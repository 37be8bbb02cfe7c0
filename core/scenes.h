#pragma once
// Scenes open each other in cycles (title -> match -> title), so they never
// include each other: each folder registers its creators here at start-up and
// a scene leaves by asking for the next one by id.
namespace vp {
class Scene;
}

enum class SceneId {
  Logo,
  Title,
  WaitRoom,
  Tournament,
  Practice,
  ChessGame,
  Replay,
  PlayGibo,
  ChessShop,
  BoardShop,
  Setting,
  Help,
  CreateId,
  Count
};

// Where help, the settings, the shops and the record list go back to
// (m_nHelpOldState, m_nSettingOldState, m_nShopOldScene, m_nReplayOldScene):
// the scene that opened them.
enum ReturnScene { kReturnTitle = 0, kReturnLobby = 1, kReturnMatch = 6 };

using SceneFactory = vp::Scene* (*)();

void registerSceneFactory(SceneId id, SceneFactory factory);
// A new scene of that kind, or nullptr while none is registered.
vp::Scene* createSceneById(SceneId id);
// Replaces the running scene with a new one of that kind at once; false (and
// nothing changes) while none is registered.
bool replaceSceneById(SceneId id);

namespace vp {
class Node;
}
// Leaving with a delay: the next scene is created at once and held, the
// leaving scene stops taking touches and keys, and after `seconds` the held
// scene replaces the running one. False while none is registered.
bool leaveAfterDelay(vp::Node* leaving, SceneId id, float seconds = 0.5f);
