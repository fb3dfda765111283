#pragma once
// Network::Rivivi::TestNetworkManager (development builds only): a test button of the letters client.
// A tap runs the chosen test against the client it was given, without waiting, and logs the outcome;
// without a client it logs "NO MANAGER!" and does nothing else.

#include "game/Model/Rivivi/Shared/Message.h"
#include "platform/Async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Core {
class IClock;
}

namespace Orvane::Tessary::Network::Rivivi {

class IManager;

class TestNetworkManager {
public:
    enum class TestType : int32_t { GetStatus = 0, SendMessage = 1, GetMessage = 2 };
    static constexpr const char* NoManagerError = "NO MANAGER!";
    // Also given every line written (the test panels show the last one).
    using LineSink = std::function<void(const std::string&)>;

    TestType testType = TestType::GetStatus;
    int32_t sentPaperId = 1, sentEnvelopeId = 1, sentSealId = 1;
    Model::Rivivi::Shared::MessageCategory sentCategory = Model::Rivivi::Shared::MessageCategory::Unknown;
    std::string sentText;
    std::vector<Model::Rivivi::Shared::MessageCategory> receiveCategories;

    TestNetworkManager(std::shared_ptr<IManager> manager, std::shared_ptr<Platform::Core::IClock> clock);

    // The tap: runs the chosen test; an unknown test type is an argument-out-of-range failure.
    Platform::Async::Task<void> Run();
    void SetLineSink(LineSink sink) { *sink_ = std::move(sink); }

private:
    static Platform::Async::Task<void> RunTest(std::shared_ptr<IManager> manager, TestType type,
                                               Model::Rivivi::Shared::Message letter,
                                               std::vector<Model::Rivivi::Shared::MessageCategory> categories,
                                               Platform::Core::DateTime now, std::shared_ptr<LineSink> sink);
    std::shared_ptr<IManager> manager_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<LineSink> sink_ = std::make_shared<LineSink>();
};

} // namespace Orvane::Tessary::Network::Rivivi
