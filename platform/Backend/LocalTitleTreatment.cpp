/*
 * Converts a treatment assignment's variants and variables to the JSON object stored for them and
 * back.
 */
#include "platform/Backend/LocalTitleTreatment.h"

#include <stdexcept>

namespace Platform::Backend::Detail {

Json TreatmentToJson(const std::vector<std::string>& variants,
                     const std::vector<TreatmentVariable>& variables) {
    Json list = Json::array();
    for (const auto& v : variables)
        list.push_back({{"Name", v.Name}, {"Value", v.Value}});
    return {{"Variants", variants}, {"Variables", std::move(list)}};
}

void TreatmentFromJson(const Json& treatment, std::vector<std::string>& variants,
                       std::vector<TreatmentVariable>& variables) {
    if (!treatment.is_object())
        throw std::invalid_argument("Treatment is not an object");
    // An absent member reads as empty.
    std::vector<std::string> readVariants = treatment.value("Variants", std::vector<std::string>());
    std::vector<TreatmentVariable> readVariables;
    for (const auto& v : treatment.value("Variables", Json::array())) {
        if (!v.is_object())
            throw std::invalid_argument("a treatment variable is not an object");
        // A missing member or a non-string value throws, so the number 1 is refused where "1" is
        // read.
        readVariables.push_back({v.at("Name").get<std::string>(), v.at("Value").get<std::string>()});
    }
    // Assigned only after everything is read, so a throw above leaves the caller's vectors
    // untouched.
    variants = std::move(readVariants);
    variables = std::move(readVariables);
}

} // namespace Platform::Backend::Detail
