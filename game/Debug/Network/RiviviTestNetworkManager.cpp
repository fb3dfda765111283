/*
 * Runs one chosen call against a letters client and reports the outcome to the console and to an
 * optional line sink. Run checks the setup and copies the fields into the arguments of the static
 * coroutine RunTest, which needs nothing from the object afterwards. Field changes made after a
 * tap therefore reach only the next tap. A failure of the client ends as two error lines, not as a
 * failure passed on to whoever awaits the test.
 */
#include "game/Debug/Network/RiviviTestNetworkManager.h"

#include "game/Model/Json/WireJson.h"
#include "game/Network/Rivivi/IManager.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/Guid.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Orvane::Tessary::Network::Rivivi {

namespace Shared = Model::Rivivi::Shared;
using Platform::Core::Console;

namespace {
// Rethrowing is how the stored exception's type is reached. A std::logic_error saying "bad input"
// becomes "std::logic_error: bad input".
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        int status = 0;
        // The demangled name is allocated with malloc, so it must be released with free, not
        // delete.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
        return std::string(status == 0 && name ? name.get() : typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an unknown failure";
    }
}
} // namespace

// Only the clock is required here; a null manager is accepted and reported by Run.
TestNetworkManager::TestNetworkManager(std::shared_ptr<IManager> manager,
                                       std::shared_ptr<Platform::Core::IClock> clock)
    : manager_(std::move(manager)), clock_(std::move(clock)) {
    if (!clock_)
        throw std::invalid_argument("the letters test button needs a clock");
}

Platform::Async::Task<void> TestNetworkManager::Run() {
    if (!manager_) {
        Console::Error(NoManagerError);
        // Calling an empty std::function would throw, so the sink is tested first.
        if (*sink_)
            (*sink_)(NoManagerError);
        return Platform::Async::Task<void>::CompletedTask();
    }
    // RunTest treats whatever is neither of the first two types as GetMessage, so other values
    // must stop here. Run is no coroutine, so this throws straight at the caller.
    if (testType != TestType::GetStatus && testType != TestType::SendMessage &&
        testType != TestType::GetMessage)
        throw std::out_of_range("testType");
    Shared::Message letter;
    letter.Id = Platform::Core::Guid::NewGuid();
    letter.PaperId = sentPaperId;
    letter.EnvelopeId = sentEnvelopeId;
    letter.SealId = sentSealId;
    letter.Category = sentCategory;
    letter.Text = sentText;
    // The sink is shared, not copied: one set during the test receives the remaining lines.
    return RunTest(manager_, testType, std::move(letter), receiveCategories, clock_->Now(), sink_);
}

Platform::Async::Task<void> TestNetworkManager::RunTest(std::shared_ptr<IManager> manager, TestType type,
                                                        Shared::Message letter,
                                                        std::vector<Shared::MessageCategory> categories,
                                                        Platform::Core::DateTime now,
                                                        std::shared_ptr<LineSink> sink) {
    const auto say = [&sink](const std::string& line, bool error) {
        (error ? Console::Error : Console::Log)(line);
        if (sink && *sink)
            (*sink)(line);
    };
    const char* failureLine = type == TestType::GetStatus     ? "Get Status - Exception!"
                              : type == TestType::SendMessage ? "Send Message - Exception!"
                                                              : "Get Message - Exception!";
    std::exception_ptr failure;
    try {
        if (type == TestType::GetStatus) {
            auto status = co_await manager->GetStatus(now);
            say("Status: " + (status ? Model::Json::Write(*status).dump(4) : std::string("null")), false);
        } else if (type == TestType::SendMessage) {
            co_await manager->SendMessage(std::move(letter), now);
            say("Message Sent!", false);
        } else {
            auto message = co_await manager->GetMessage(std::move(categories), now);
            say(message ? "Message: " + Model::Json::Write(*message).dump(4) : std::string("No Messages"),
                false);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reported after the try block, so an exception thrown by the sink while writing these lines
    // is not caught here.
    if (failure) {
        say(failureLine, true);
        say(FailureText(failure), true);
    }
}

} // namespace Orvane::Tessary::Network::Rivivi
