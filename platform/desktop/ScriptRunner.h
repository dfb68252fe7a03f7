// Runs a script of host commands, one a line ('#' starts a comment). The first failing command
// prints its line, the reason and the visible texts; run() then answers 1.
//
// Besides the fixed waits, three wait for what a reply brings, at most 10 s of game time:
//   wait-until-text TEXT      until a visible label contains TEXT
//   wait-until-picture NAME   until a visible sprite shows NAME
//   wait-idle                 until no request has been out for a few frames
#pragma once
#include <string>
#include <vector>

class DesktopHost;

class ScriptRunner {
  public:
    explicit ScriptRunner(DesktopHost& host) : host_(host) {}
    int runFile(const std::string& path);
    int runLines(const std::vector<std::string>& lines);

  private:
    // Empty when the command succeeded, else the reason.
    std::string execute(const std::vector<std::string>& words, const std::string& rest);
    void tapAt(float x, float y);
    DesktopHost& host_;
};
