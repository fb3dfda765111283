/*
 * Carries a submitted pathword to the function and the outcome back. The payload is a value record
 * that can be compared, hashed and printed. A reply built by default already stands for success,
 * and the Json reader overwrites the members it finds in the body, so a failure has to bring its
 * own ErrorCode. InvalidPathword makes a failed reply directly.
 */
#pragma once
// The records of "MomentsSubmitPathword".

#include "game/Model/Shared/Endpoints/ResponseBase.h"
#include "game/Model/Shared/Moments/Moments.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword {

class RequestPayload {
public:
    std::string Pathword;
    bool IsZuzidOzavirodorParticipant = false;

    RequestPayload() = default;
    RequestPayload(std::string pathword, bool isZuzidOzavirodorParticipant)
        : Pathword(std::move(pathword)), IsZuzidOzavirodorParticipant(isZuzidOzavirodorParticipant) {}

    bool operator==(const RequestPayload&) const = default;
    std::string ToString() const;

    static auto WireFields() {
        return std::make_tuple(
            Json::Field{"Pathword", &RequestPayload::Pathword},
            Json::Field{"IsZuzidOzavirodorParticipant", &RequestPayload::IsZuzidOzavirodorParticipant});
    }
};

// A true flag prints as True, with a capital.
inline std::string RequestPayload::ToString() const {
    return Json::PrintRecord(*this, "RequestPayload");
}

class Response : public ResponseBase {
public:
    class ZuzidOzavirodorContainer {
    public:
        bool DidContributeToGlobalCount = false;
        int32_t GlobalCount = 0;
        static auto WireFields() {
            return std::make_tuple(Json::Field{"DidContributeToGlobalCount",
                                               &ZuzidOzavirodorContainer::DidContributeToGlobalCount},
                                   Json::Field{"GlobalCount", &ZuzidOzavirodorContainer::GlobalCount});
        }
    };

    // Null until a moment is read or set, so check it before use; copies of the reply share one
    // moment.
    std::shared_ptr<Shared::Moments::IMoment> Moment;
    bool IsFirstTimeSubmission = false;
    // Empty when the body has no such member, which differs from a container with a count of 0.
    std::optional<ZuzidOzavirodorContainer> ZuzidOzavirodor;

    // A reply read without ErrorCode succeeds.
    Response() : ResponseBase(int32_t{-1}) {}
    // 404 is not below 0, so the reply counts as failed.
    static Response InvalidPathword() { return Response(int32_t{404}); }

    static auto WireFields() {
        return std::tuple_cat(
            BaseFields(),
            std::make_tuple(Json::Field{"Moment", &Response::Moment},
                            Json::Field{"IsFirstTimeSubmission", &Response::IsFirstTimeSubmission},
                            Json::Field{"ZuzidOzavirodor", &Response::ZuzidOzavirodor}));
    }

private:
    // Private, so that code outside the class can construct a reply with a code other than -1 only
    // through InvalidPathword.
    explicit Response(int32_t errorCode) : ResponseBase(errorCode) {}
};

} // namespace Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword

template <>
struct std::hash<Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword::RequestPayload> {
    size_t operator()(
        const Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword::RequestPayload& v) const {
        return Orvane::Tessary::Model::Json::HashRecord(v);
    }
};
