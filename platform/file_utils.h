// Resource lookup and the writable folder.
#pragma once
#include <string>
#include <vector>

namespace vp {

class FileUtils {
public:
  static FileUtils* getInstance();
  // Resource names are looked up in this folder: --res-dir, else the "res"
  // folder next to the executable, else the build's generated folder.
  void setResourceRoot(const std::string& dir);
  const std::string& getResourceRoot() const { return resRoot_; }
  // The full path of a resource name, or "" when there is none (recorded as
  // missing). Names that climb out of the folder ("../x", "/x") are refused.
  std::string fullPathForFilename(const std::string& name);
  bool isFileExist(const std::string& name) const;
  const std::vector<std::string>& missingFiles() const { return missing_; }
  void clearMissingFiles() { missing_.clear(); }

  // The folder the player's files live in, with a trailing '/'.
  std::string getWritablePath() const;
  // Sets it and creates it when missing; false when it cannot be created.
  bool setWritablePath(const std::string& dir);
  // $XDG_DATA_HOME/vellumor, else ~/.local/share/vellumor.
  static std::string defaultWritablePath();
  // The folder of the running executable ("" when unknown).
  static std::string executableDir();

private:
  FileUtils();
  std::string resRoot_;
  std::string writable_;
  std::vector<std::string> missing_;
};

}  // namespace vp
