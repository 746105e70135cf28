/*
 * Reads the text files under /proc/PID afresh on each call and picks single fields out of them,
 * keeping nothing between calls. childOf and tookAllInput poll these readings against a deadline.
 * A process that is gone gives empty text, so the fields keep their defaults.
 */
#include "ProcessProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "PtySession.h"

namespace blackjack::e2e {

namespace {

std::string procFile(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fields of /proc/PID/stat after the command's name, which may hold blanks and brackets:
// field 3 (the state) first.
std::istringstream statFields(pid_t pid) {
  const std::string stat = procFile(pid, "stat");
  // The last bracket ends the name even if the name holds one: "7 (a) b) S 1" leaves "S 1", the 2
  // skipping the bracket and the blank.
  const std::size_t close = stat.rfind(')');
  return std::istringstream(close == std::string::npos ? std::string{} : stat.substr(close + 2));
}

}  // namespace

pid_t childOf(pid_t parent) {
  const auto giveUp = std::chrono::steady_clock::now() + kGenerousTimeout;
  const std::string children = "task/" + std::to_string(parent) + "/children";
  while (std::chrono::steady_clock::now() < giveUp) {
    std::istringstream list(procFile(parent, children));
    pid_t child = -1;
    if (list >> child) return child;
    // With no descriptors poll is just a 5 ms sleep between two looks.
    poll(nullptr, 0, 5);
  }
  return -1;
}

ProcessUse processUse(pid_t pid) {
  ProcessUse use;
  std::istringstream fields = statFields(pid);
  std::string field;
  // After the state (3): ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt,
  // cmajflt, then utime (14) and stime (15).
  for (int n = 3; n <= 13 && fields >> field; ++n) {
  }
  // Eleven fields (3 to 13) have been skipped, so the next two are utime and stime; with either
  // missing, cpuTicks stays 0.
  std::uint64_t user = 0;
  std::uint64_t system = 0;
  if (fields >> user >> system) use.cpuTicks = user + system;
  std::istringstream io(procFile(pid, "io"));
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "wchar:") use.bytesWritten = value;
    if (name == "syscw:") use.writes = value;
    if (name == "syscr:") use.reads = value;
  }
  std::istringstream status(procFile(pid, "status"));
  for (std::string line; std::getline(status, line);) {
    // Matched at the line's start, so that the nonvoluntary_ctxt_switches line is not taken for
    // it.
    const std::string key = "voluntary_ctxt_switches:";
    if (line.starts_with(key)) use.sleeps = std::stoull(line.substr(key.size()));
  }
  return use;
}

bool tookAllInput(pid_t pid, const std::function<void()>& meanwhile, std::uint64_t readsBefore) {
  // The terminal itself, opened again: never as this process's controlling terminal.
  const std::string input = "/proc/" + std::to_string(pid) + "/fd/0";
  const int fd = open(input.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  bool taken = false;
  const auto giveUp = std::chrono::steady_clock::now() + kGenerousTimeout;
  while (!taken && std::chrono::steady_clock::now() < giveUp) {
    int waiting = -1;
    // An empty queue alone could mean the bytes have not arrived, or that the program is still
    // working on them. So it must also sleep and have counted a read more: with readsBefore at 41,
    // at least 42.
    taken = ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0 && processState(pid) == 'S' &&
            processUse(pid).reads > readsBefore;
    if (!taken) meanwhile();
  }
  close(fd);
  return taken;
}

char processState(pid_t pid) {
  std::istringstream fields = statFields(pid);
  char state = 0;
  fields >> state;
  return state;
}

}  // namespace blackjack::e2e
