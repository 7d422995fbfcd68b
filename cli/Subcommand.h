#pragma once
#include <iosfwd>

namespace CLI {
class App;
}  // namespace CLI

namespace cli {

// One subcommand of chromabind: its options on the command line and what it does.
class Subcommand {
public:
    virtual ~Subcommand() = default;
    virtual void Register(CLI::App& app) = 0;
    // Prints its results on out, what went wrong on err; answers the exit status.
    virtual int Run(std::ostream& out, std::ostream& err) = 0;
    // Whether the command line named this subcommand.
    bool Selected() const;

protected:
    CLI::App* command_ = nullptr;
};

}  // namespace cli
