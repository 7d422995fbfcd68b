#pragma once
// What a plug-in's run did to the scene, told in the status bar once it is over: how
// many nodes got another material, where a cancel stopped it, and its undo step.
#include <string>
#include <vector>

class Mtl;

namespace scene {
class Scene;
}

namespace winhost {

struct RunOutcome {
    // The run's own name: its undo step's label, else the utility's.
    std::string name;
    long changed = 0;
    bool cancelled = false;
    // With a cancel: the nodes handled before it, of those a material can go on.
    long handled = 0;
    long total = 0;
    // Empty when the run left no undo step.
    std::string undoLabel;
};

class RunReport {
public:
    // Notes each node's material as the run starts.
    void Start(const scene::Scene& scene);
    // The nodes whose material is not the one they had at the start.
    long Changed(const scene::Scene& scene) const;

private:
    std::vector<const Mtl*> before_;
};

// The nodes that render and hold geometry: those a material can go on.
long MaterialTakers(const scene::Scene& scene);
// "Chromabind: 80,096 nodes changed; Edit > Undo Chromabind takes them back"
std::string Summary(const RunOutcome& outcome);
// 1234567 as "1,234,567".
std::string Grouped(long number);

}  // namespace winhost
