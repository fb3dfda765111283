// Every test process works in a temporary folder of its own.
//
// CTest runs the test binaries side by side (a shard or a suite per entry), and many fixtures keep their
// files in a fixed folder under std::filesystem::temp_directory_path(). Before main, this file makes a
// fresh folder under TMPDIR and points TMPDIR at it, so two processes never share (or remove) each
// other's folders; the folder goes when the process ends, unless TESSARY_KEEP_TEST_FOLDER is set.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class OwnTempFolder {
public:
    OwnTempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessary-tests.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return; // the shared folder stays; the tests still run
        path_ = pattern;
        owner_ = ::getpid();
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~OwnTempFolder() {
        // A forked child that exits normally must not take its parent's folder with it.
        if (path_.empty() || ::getpid() != owner_ || std::getenv("TESSARY_KEEP_TEST_FOLDER"))
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

private:
    std::string path_;
    pid_t owner_ = 0;
};

const OwnTempFolder ownTempFolderOfThisProcess;

} // namespace
