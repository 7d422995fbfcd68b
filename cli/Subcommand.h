#pragma once
#include <CLI/CLI.hpp>

// Ctrl-C ended the run: 128 + SIGINT, as a shell reports a process that Ctrl-C ended.
inline constexpr int kCancelledStatus = 130;

// One subcommand of chromabind: its options on the command line and what it does.
class Subcommand {
public:
    virtual ~Subcommand() = default;
    virtual void Register(CLI::App& app) = 0;
    // The exit status.
    virtual int Run() = 0;
    // Whether the command line named this subcommand.
    bool Selected() const { return command_ && command_->parsed(); }

protected:
    CLI::App* command_ = nullptr;
};
