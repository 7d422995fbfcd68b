#pragma once
// A host for tests: it stands in front of another host, hands every call on, records
// what the progress display was asked to show and how often the views were redrawn,
// and can be told to refuse the progress display or to cancel after some polls.
#include <string>
#include <vector>

#include "host/Interface.h"
#include "scene/MemoryHost.h"

struct ProgressStartCall {
    std::string title;
    int showBar = 0;
    ProgressCallback callback = nullptr;
    void* argument = nullptr;
    // False when the display was refused.
    bool started = false;
};

struct ProgressUpdateCall {
    int percent = 0;
    int showBar = 0;
    bool hasTitle = false;
    std::string title;
};

// Everything the progress display was asked to show, in order.
struct ProgressLog {
    std::vector<ProgressStartCall> starts;
    std::vector<ProgressUpdateCall> updates;
    int ends = 0;
    long cancelPolls = 0;
    // Between a start that was granted and its end.
    bool showing = false;

    std::vector<int> Percents() const;
};

class RecordingHost : public Interface {
public:
    explicit RecordingHost(Interface& inner) : inner_(inner) {}
    virtual ~RecordingHost() = default;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    HostWindow AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                             const char* title, std::intptr_t param = 0, unsigned long flags = 0,
                             int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollupPage(HostWindow page) override;
    INode* GetRootNode() override;
    MtlBaseLib& GetSceneMtls() override;
    const char* GetDir(int which) override;

    // A refused start does not reach the host behind.
    int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                      void* argument) override;
    void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) override;
    void ProgressEnd() override;
    // The host behind's cancel, or the script's.
    int GetCancel() override;
    void ForceCompleteRedraw(int doDisabled = 1) override;

    // Refuse every start of the progress display from now on, or not.
    void RefuseProgressStart(bool refuse = true) { refuseStart_ = refuse; }
    // The next `polls` cancel queries answer no, every one after them yes. Negative:
    // never cancel (the default).
    void CancelAfterPolls(long polls);

    const ProgressLog& Progress() const { return progress_; }
    int RedrawCount() const { return redraws_; }

private:
    Interface& inner_;
    ProgressLog progress_;
    bool refuseStart_ = false;
    long pollsBeforeCancel_ = -1;
    long pollsSinceScript_ = 0;
    int redraws_ = 0;
};

namespace test_support {
// Gives the recording host its in-memory host before the recording host is built.
struct MemoryHostMember {
    explicit MemoryHostMember(scene::Scene& scene) : memory(scene) {}
    scene::MemoryHost memory;
};
}  // namespace test_support

// The recording host in front of an in-memory host of its own, for tests with no other.
class RecordingMemoryHost : private test_support::MemoryHostMember, public RecordingHost {
public:
    explicit RecordingMemoryHost(scene::Scene& scene)
        : MemoryHostMember(scene), RecordingHost(memory) {}

    scene::Scene& GetScene() { return memory.GetScene(); }
};
