#include "app/registry.h"

#include "bridge/host_command.h"
#include "app/globals_table.h"
#include "core/scenes.h"
#include "match/chess_game.h"
#include "menus/logo.h"
#include "menus/practice.h"
#include "menus/title.h"
#include "menus/tournament.h"
#include "menus/wait_room.h"
#include "platform/driver.h"
#include "profile/create_id.h"
#include "profile/help.h"
#include "shop/board_shop.h"
#include "shop/chess_shop.h"
#include "profile/setting.h"
#include "records/play_gibo.h"
#include "records/replay.h"

#if __has_include("match/driver_hooks.h")
#include "match/driver_hooks.h"
#define VELLUMOR_MATCH_HOOKS 1
#endif

namespace {
struct SceneEntry {
    const char* name;  // the driver's `scene NAME`
    SceneId id;
    SceneFactory create;
};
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

void registerGameScenes() {
    for (const SceneEntry& e : kScenes) registerSceneFactory(e.id, e.create);
}

void registerGameWithDriver() {
    namespace driver = vp::driver;
    driver::setSetHook([](const std::string& name, const std::string& value) { return setGlobalByName(name, value); });
    driver::registerCommand("host", [](const std::vector<std::string>& args) {
        std::string error;
        if (runHostCommand(args, error)) return std::string();
        return "host: " + (error.empty() ? std::string("refused") : error);
    });

    registerGameScenes();
    for (const SceneEntry& e : kScenes) driver::registerScene(e.name, e.create);

#ifdef VELLUMOR_MATCH_HOOKS
    registerMatchDriverHooks();  // "ChessGame", "wait-computer" and the match's commands
#endif
}
