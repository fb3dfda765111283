#pragma once
// VoucherInstaller: binds Voucher::DefaultManager, one shared instance made on first use, as
// Voucher::IManager in the context of a scene that redeems codes, with the installer's settings (the
// shipped ones unless given).

#include "game/Voucher/Settings.h"
#include "platform/DI/Interfaces.h"

#include <memory>

class VoucherInstaller final : public Platform::DI::Installer {
public:
    VoucherInstaller() : settings(Orvane::Tessary::Voucher::Settings::Shipped()) {}
    explicit VoucherInstaller(std::shared_ptr<const Orvane::Tessary::Voucher::Settings> voucherSettings)
        : settings(std::move(voucherSettings)) {}

    std::shared_ptr<const Orvane::Tessary::Voucher::Settings> settings;

    void InstallBindings(Platform::DI::Container& container) override;
};
