/*
 * Keeps one table that ties each scene's name and id to the function that creates it.
 * registerGameScenes passes the ids and creators on for moving between scenes, and forEachScene
 * shows whole lines to a visitor, such as the driver, which looks scenes up by name. A scene added
 * to the table reaches both.
 */
#include "app/registry.h"

#include "core/scenes.h"
#include "match/chess_game.h"
#include "menus/logo.h"
#include "menus/practice.h"
#include "menus/title.h"
#include "menus/tournament.h"
#include "menus/wait_room.h"
#include "profile/create_id.h"
#include "profile/help.h"
#include "profile/setting.h"
#include "records/play_gibo.h"
#include "records/replay.h"
#include "shop/board_shop.h"
#include "shop/chess_shop.h"

namespace {
// One line per scene class.
const SceneEntry kScenes[] = {
    {"Logo", SceneId::Logo, [] { return Logo::createScene(); }},
    {"Title", SceneId::Title, [] { return Title::createScene(); }},
    {"WaitRoom", SceneId::WaitRoom, [] { return WaitRoom::createScene(); }},
    {"Tournament", SceneId::Tournament, [] { return Tournament::createScene(); }},
    {"Practice", SceneId::Practice, [] { return Practice::createScene(); }},
    {"ChessGame", SceneId::ChessGame, [] { return ChessGame::createScene(); }},
    {"CreateId", SceneId::CreateId, [] { return CreateId::createScene(); }},
    {"ChessShop", SceneId::ChessShop, [] { return ChessShop::createScene(); }},
    {"BoardShop", SceneId::BoardShop, [] { return BoardShop::createScene(); }},
    {"Help", SceneId::Help, [] { return Help::createScene(); }},
    {"Replay", SceneId::Replay, [] { return Replay::createScene(); }},
    {"PlayGibo", SceneId::PlayGibo, [] { return PlayGibo::createScene(); }},
    {"Setting", SceneId::Setting, [] { return Setting::createScene(); }},
};
}  // namespace

// Must run before the launch creates the Logo scene by its id. A headless run calls it twice, from
// the driver's set-up and from the launch, with the same pairs.
void registerGameScenes() {
  for (const SceneEntry& e : kScenes) registerSceneFactory(e.id, e.create);
}

// The entries are static, so a visitor may keep the name pointer after the call.
void forEachScene(const std::function<void(const SceneEntry&)>& visit) {
  for (const SceneEntry& e : kScenes) visit(e);
}
