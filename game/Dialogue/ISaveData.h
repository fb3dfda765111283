#pragma once
// Dialogue::ISaveData: the saved dialogue state: persisted variables and the nodes marked seen.
// A saved variable's value is a JSON bool, text or number (always read as a float); anything else
// found in a file is kept as it is and left for the reader to skip.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

using SavedVariables = std::map<std::string, nlohmann::json>;

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual const SavedVariables& Variables() const = 0;
    virtual void UpdateVariable(const std::string& name, bool value) = 0;
    virtual void UpdateVariable(const std::string& name, const std::string& value) = 0;
    virtual void UpdateVariable(const std::string& name, float value) = 0;
    void UpdateVariable(const std::string& name, const char* value) {
        UpdateVariable(name, std::string(value));
    }
    virtual void MarkNodeSeen(const std::string& nodeName) = 0;
    virtual bool WasNodeSeen(const std::string& nodeName) const = 0;
    // The nodes marked seen, in the order they were first marked.
    virtual const std::vector<std::string>& SeenNodes() const = 0;
};

} // namespace Orvane::Tessary::Dialogue
