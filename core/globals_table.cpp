/*
 * Writes one application variable, chosen by a text name, from a text value. setGlobalByName
 * splits off an optional index, scans a constant table for the name, parses the value within the
 * limits of the stored type and writes through the untyped address in the entry. A failed check
 * returns before the write, so the variable keeps its old value. The nickname has no address in
 * the table and goes through setNickname instead.
 */
#include "core/globals_table.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/globals.h"
#include "core/savedata.h"
#include "engine/mchess.h"
#include "records/gibo.h"

namespace {
// Selects the type the entry's address is cast back to and the range a value may have. It must
// match the variable's declared type, because the void pointer keeps nothing for the compiler to
// check.
enum class Kind { Int, UByte, SByte, Float, Atomic, Text };

struct Entry {
  const char* name;
  Kind kind;
  void* where;
  int count;  // 1 for a scalar
};

#define SCALAR(k, v) {#v, k, static_cast<void*>(&v), 1}
// The count comes from sizeof, so v must be a true array; a pointer would give a wrong count.
#define ARRAY(k, v) {#v, k, static_cast<void*>(v), static_cast<int>(sizeof v / sizeof v[0])}

const Entry kTable[] = {
    SCALAR(Kind::Int, m_nCountry), SCALAR(Kind::Float, m_fBgmVolume),
    SCALAR(Kind::Float, m_fEftVolume), SCALAR(Kind::UByte, m_bSnd), SCALAR(Kind::UByte, m_bBgm),
    SCALAR(Kind::UByte, m_bVib), SCALAR(Kind::UByte, m_bIsKor),

    {"m_cNickname", Kind::Text, nullptr, 1}, SCALAR(Kind::Int, m_nMyChar),
    SCALAR(Kind::UByte, m_bFemale), SCALAR(Kind::Int, m_nRing), ARRAY(Kind::UByte, m_bChessmanBuy),
    ARRAY(Kind::UByte, m_bBoardBuy), SCALAR(Kind::Int, m_nEquipChessman),
    SCALAR(Kind::Int, m_nEquipBoard), SCALAR(Kind::Int, m_nGiboSlot),

    SCALAR(Kind::Int, m_nTournaState), SCALAR(Kind::Int, m_nTournaCurrent),
    ARRAY(Kind::Int, m_nTournaPlayer), ARRAY(Kind::Int, m_nChampionNum),
    SCALAR(Kind::Int, m_nGetThropy), SCALAR(Kind::Int, m_nTrophyCursor),
    ARRAY(Kind::Int, m_nCharTotalWin), ARRAY(Kind::Int, m_nCharTotalLose),
    ARRAY(Kind::Int, m_nCharElo),

    SCALAR(Kind::UByte, m_bDayCheck), SCALAR(Kind::SByte, m_cMoreGame),
    SCALAR(Kind::UByte, m_bGoogleView1), SCALAR(Kind::UByte, m_bGoogleView2),
    SCALAR(Kind::UByte, m_bGoogleView3),

    SCALAR(Kind::Int, m_nSelectedMenu), SCALAR(Kind::Int, m_nShopOldScene),
    SCALAR(Kind::Int, m_nSettingOldState), SCALAR(Kind::Int, m_nHelpOldState),
    SCALAR(Kind::Int, m_nReplayOldScene), SCALAR(Kind::UByte, ex_bInitGame),
    SCALAR(Kind::UByte, m_bGameInMenu), SCALAR(Kind::UByte, ex_bIsGameScene),
    SCALAR(Kind::UByte, ex_bCall),

    SCALAR(Kind::Int, m_nEnemyChar), SCALAR(Kind::Int, m_nSelectedStone),
    SCALAR(Kind::Int, m_nPracticeDiff), SCALAR(Kind::Int, m_nGameTime),
    SCALAR(Kind::Int, m_nGameSecondTime),

    ARRAY(Kind::SByte, ex_cGooMsg), SCALAR(Kind::Atomic, m_bGoogleMsgAck),
    SCALAR(Kind::Int, ex_nGooPlay), SCALAR(Kind::Int, ex_nMyPiece), SCALAR(Kind::Int, ex_nUserWin),
    SCALAR(Kind::Int, ex_nUserLose), SCALAR(Kind::Int, m_nMiddleAdLoc),
    SCALAR(Kind::Atomic, m_bChangeRing),

    SCALAR(Kind::Int, m_nReplayCursor), SCALAR(Kind::Int, m_nChessmanCursor),
    SCALAR(Kind::Int, m_nBoardCursor),

    ARRAY(Kind::SByte, R_GX), ARRAY(Kind::SByte, R_GY), ARRAY(Kind::SByte, R_GS),
    SCALAR(Kind::Int, R_GN), SCALAR(Kind::Int, R_GCUR), ARRAY(Kind::UByte, RGIBO_NAME),
    ARRAY(Kind::UByte, RGIBO_INFO), SCALAR(Kind::Int, m_nGiboUstone),
    SCALAR(Kind::Int, m_nGiboTournament), SCALAR(Kind::Int, m_nGiboEchar),
    SCALAR(Kind::Int, m_nGibo),

    SCALAR(Kind::Int, m_uStone), SCALAR(Kind::Int, m_eStone), SCALAR(Kind::Int, m_nFirst),
    SCALAR(Kind::Int, m_curturn), SCALAR(Kind::UByte, m_bPtop), SCALAR(Kind::Int, m_nDiff),
    SCALAR(Kind::Int, m_nWin), SCALAR(Kind::Int, m_curstone), ARRAY(Kind::Int, m_aCatched),
};
#undef SCALAR
#undef ARRAY

// Base 0 lets strtol read prefixes: "16" and "0x10" both give 16, while "010" gives 8. out is
// written on success alone, so a caller can try another range after a failure.
bool parseLong(const std::string& s, long lo, long hi, long& out) {
  // strtol would turn empty text into 0 with end at the terminator, which the test below would
  // accept.
  if (s.empty()) return false;
  // strtol reports overflow through errno and does not clear it on success, so an older error
  // would look like a failure.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseFlag(const std::string& s, long& out) {
  if (s == "true") return out = 1, true;
  if (s == "false") return out = 0, true;
  return parseLong(s, 0, 1, out);
}

// "name" or "name[index]"; false when the brackets are malformed.
bool splitName(const std::string& full, std::string& name, long& index) {
  const auto open = full.find('[');
  if (open == std::string::npos) {
    name = full;
    // -1 marks a name without brackets; a parsed index is 0 or more.
    index = -1;
    return true;
  }
  if (full.back() != ']') return false;
  name = full.substr(0, open);
  // For "m_nCharElo[3]" open is 10 and the size is 13, so the index is the one character at
  // position 11. Empty brackets leave empty text, which parseLong refuses.
  return parseLong(full.substr(open + 1, full.size() - open - 2), 0, INT_MAX, index);
}
}  // namespace

bool setGlobalByName(const std::string& fullName, const std::string& value) {
  std::string name;
  long index = -1;
  if (!splitName(fullName, name, index)) return false;
  for (const Entry& e : kTable) {
    if (name != e.name) continue;
    // Arrays need an index; scalars take none.
    if ((e.count > 1) != (index >= 0) || index >= e.count) return false;
    const long i = index < 0 ? 0 : index;
    long v = 0;
    switch (e.kind) {
      case Kind::Int:
        if (!parseLong(value, INT_MIN, INT_MAX, v)) return false;
        static_cast<int*>(e.where)[i] = static_cast<int>(v);
        return true;
      case Kind::UByte:
        // "true" stores 1; "7" fails the flag test but passes the byte range.
        if (!parseFlag(value, v) && !parseLong(value, 0, 255, v)) return false;
        static_cast<unsigned char*>(e.where)[i] = static_cast<unsigned char>(v);
        return true;
      case Kind::SByte:
        if (!parseLong(value, -128, 127, v)) return false;
        static_cast<signed char*>(e.where)[i] = static_cast<signed char>(v);
        return true;
      case Kind::Atomic:
        if (!parseFlag(value, v)) return false;
        // Release order makes what this thread wrote earlier visible to a thread that loads the
        // flag with acquire and sees this value.
        static_cast<std::atomic<bool>*>(e.where)->store(v != 0, std::memory_order_release);
        return true;
      case Kind::Float: {
        if (value.empty()) return false;
        char* end = nullptr;
        const float f = std::strtof(value.c_str(), &end);
        // strtof accepts "inf" and "nan" and gives infinity on overflow, as for "1e99"; isfinite
        // refuses them all.
        if (*end != '\0' || !std::isfinite(f)) return false;
        *static_cast<float*>(e.where) = f;
        return true;
      }
      case Kind::Text:
        setNickname(value);
        return true;
    }
  }
  return false;
}
