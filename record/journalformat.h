#pragma once

// The run journal: one text file per run, written line by line while the run is recorded, so
// that a crash, a kill or a power cut leaves every sample but the last few on disk.
//
//   ZelvoRunJournal 1                 format and its version: always the first line
//   start 1765618860000               the run's start, ms since 1970 (UTC)
//   name Sn63                         profile name, UTF-8, percent-encoded (no blanks)
//   step 5                            report step
//   profile 2 4 180 15 5 150 10 0 0 60 ...   step count, then nine fields per step
//   job 200 150 0 0 ...               the 15 steps' bottom and board setpoints, in pairs
//   s 1 0 96 150 6 0 1 0              entry, time, board, bottom, top and bottom power,
//                                     run flag, step index: one line per sample
//   lost 1765618920000                the link went down (ms since 1970) ...
//   back 1765618935000                ... and came back: the run goes on
//   alarm 1765618925000 65 board Te%20... an alarm rose: when (ms since 1970), the run time (s),
//                                     its rule (kAlarmRules), the reason (UTF-8, percent-encoded)
//   clear 1765618931000 71 board      ... and its condition ended
//   end 1765619280000                 the run ended: nothing more is written
//
// Lines end with LF; numbers are in the C locale. name, step, profile and job are written at the
// start and again whenever they change (the last one read counts); a sample's entry goes back to
// 1 only when the recording restarted. Version 1 had no alarm lines; it is read as it was, and a
// program that reads only version 1 refuses a later file (leaving it) rather than stopping at
// the first alarm line as at a damaged one.
namespace Journal
{
constexpr char kMagic[] = "ZelvoRunJournal";
constexpr int kVersion = 2;
constexpr char kFileSuffix[] = ".journal";

constexpr char kStart[] = "start";
constexpr char kName[] = "name";
constexpr char kStep[] = "step";
constexpr char kProfile[] = "profile";
constexpr char kJob[] = "job";
constexpr char kSample[] = "s";
constexpr char kLost[] = "lost";
constexpr char kBack[] = "back";
constexpr char kEnd[] = "end";
constexpr char kAlarm[] = "alarm";
constexpr char kAlarmCleared[] = "clear";

// The rules' words, in the order of AlarmKind (record/alarms.h).
constexpr const char* kAlarmRules[] = {"board", "setpoint", "steptime", "norise", "sensor"};

constexpr int kStepFields = 9; // the fields of a ".prf" step line, in that order
} // namespace Journal
