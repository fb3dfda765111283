/*
 * Defines two replies that have no default constructor, so the Json reader first builds them
 * through WireCreate with the one value the constructor needs and then applies WireFields, which
 * can replace the success code -1 with the body's ErrorCode.
 */
#pragma once
// The replies of the shared-pathword progress functions.

#include "game/Model/Shared/Endpoints/ResponseBase.h"

#include <string>

namespace Orvane::Tessary::Model::Shared::Endpoints::ZuzidOzavirodor {

namespace GetProgress {
class Response : public ResponseBase {
public:
    int32_t GlobalCount = 0;

    explicit Response(int32_t globalCount) : ResponseBase(int32_t{-1}), GlobalCount(globalCount) {}

    // The reader builds the record through its one constructor.
    static Response WireCreate(const Json::Value& json) {
        // Stands when GlobalCount is absent or null; a body with only GlobalCount 12 gives 12 and
        // keeps the constructor's -1 for success.
        int32_t count = 0;
        if (const auto* v = Json::FindMember(json, "GlobalCount"); v && !v->is_null())
            Json::ReadInto(*v, count);
        return Response(count);
    }
    static auto WireFields() {
        return std::tuple_cat(BaseFields(),
                              std::make_tuple(Json::Field{"GlobalCount", &Response::GlobalCount}));
    }
};
} // namespace GetProgress

namespace GetPathwordFromClue {
class Response : public ResponseBase {
public:
    std::string Pathword;

    explicit Response(std::string pathword) : ResponseBase(int32_t{-1}), Pathword(std::move(pathword)) {}

    static Response WireCreate(const Json::Value& json) {
        // Stays empty when the body has no Pathword or a null one, as in a failed reply that
        // brings only ErrorCode 3 and an error text.
        std::string pathword;
        if (const auto* v = Json::FindMember(json, "Pathword"); v && !v->is_null())
            Json::ReadInto(*v, pathword);
        return Response(std::move(pathword));
    }
    static auto WireFields() {
        return std::tuple_cat(BaseFields(), std::make_tuple(Json::Field{"Pathword", &Response::Pathword}));
    }
};
} // namespace GetPathwordFromClue

} // namespace Orvane::Tessary::Model::Shared::Endpoints::ZuzidOzavirodor
