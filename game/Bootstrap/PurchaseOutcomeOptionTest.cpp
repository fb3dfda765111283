// The development builds' --purchase-outcome: what every purchase of the offline device store does.
#include "game/Bootstrap/StartUp.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Bootstrap {
namespace {

#ifdef TESSARY_DEV_TOOLS
// Runs each row's arguments through CommandLine::Parse and checks the error and the outcome
// together, so a rejected value has to report an error and also leave the outcome unset.
TEST(PurchaseOutcomeOption, NamesAnOutcomeOrSaysWhy) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        // Empty for both a rejected option and an absent one; only the error flag tells "Unknown"
        // from "None".
        std::optional<std::string> outcome;
        bool error;
    };
    for (const Row& row :
         {Row{"Cancel", {"--purchase-outcome", "cancel"}, "cancel", false},
          Row{"DeferWithEquals", {"--purchase-outcome=defer"}, "defer", false},
          Row{"Unknown", {"--purchase-outcome", "refund"}, std::nullopt, true},
          Row{"Missing", {"--purchase-outcome"}, std::nullopt, true}, Row{"None", {}, std::nullopt, false}}) {
        SCOPED_TRACE(row.name);
        CommandLine cl = CommandLine::Parse(row.args);
        EXPECT_EQ(!cl.error.empty(), row.error) << cl.error;
        EXPECT_EQ(cl.purchaseOutcome, row.outcome);
        if (row.outcome) {
            // An accepted name must also be one the store knows, or parser and store have drifted
            // apart.
            EXPECT_TRUE(Platform::Device::OfflinePurchaseStore::OutcomeNamed(*row.outcome));
        }
    }
}
#endif

} // namespace
} // namespace Orvane::Tessary::Bootstrap
