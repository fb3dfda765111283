#pragma once
// The replies of the voucher functions. Members are matched without regard to letter case; the
// ErrorCode of the base is carried but never consulted (the Error text decides).

#include "game/Model/Shared/Endpoints/ResponseBase.h"
#include "game/Network/Voucher/VoucherData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvane::Tessary::Network::Voucher::AzureResponses {

using Model::Shared::Endpoints::ResponseBase;

class GetOrCreateVoucher final : public ResponseBase {
public:
    std::string VoucherCode;
    static auto WireFields() {
        return std::tuple_cat(BaseFields(), std::make_tuple(Model::Json::Field{
                                                "VoucherCode", &GetOrCreateVoucher::VoucherCode}));
    }
};

class CountVoucherRedemptions final : public ResponseBase {
public:
    uint32_t Count = 0;
    static auto WireFields() {
        return std::tuple_cat(BaseFields(),
                              std::make_tuple(Model::Json::Field{"Count", &CountVoucherRedemptions::Count}));
    }
};

class RedeemVoucher final : public ResponseBase {
public:
    bool Valid = false;
    Tessary::Voucher::Type Type = Tessary::Voucher::Type::Unknown;
    std::shared_ptr<Tessary::Voucher::Data::Base> Data;
    static auto WireFields() {
        return std::tuple_cat(BaseFields(),
                              std::make_tuple(Model::Json::Field{"Valid", &RedeemVoucher::Valid},
                                              Model::Json::Field{"Type", &RedeemVoucher::Type},
                                              Model::Json::Field{"Data", &RedeemVoucher::Data}));
    }
};

} // namespace Orvane::Tessary::Network::Voucher::AzureResponses
