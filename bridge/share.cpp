#include "bridge/share.h"

#include <cstdio>
#include <ctime>

#include "core/paths.h"
#include "platform/director.h"

std::string saveShareScreenshot() {
  vp::View* pView = vp::Director::getInstance()->getView();
  if (!pView) return "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "share-%Y%m%d-%H%M%S.png", &local);
  std::string path = writableFile(name);
  if (path.empty() || !pView->saveScreenshot(path)) return "";
  return path;
}
