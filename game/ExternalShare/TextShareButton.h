#pragma once
// ExternalShare::TextShareButton: a button that shares a fixed text (no subject, no image).

#include "game/ExternalShare/IExternalShareService.h"
#include "game/UI/ClickListener.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::ExternalShare {

class TextShareButton final : public UI::ClickListener {
public:
    std::string shareText;

    void InjectDependencies(std::shared_ptr<IExternalShareService> share) { share_ = std::move(share); }

protected:
    void OnClick() override;

private:
    std::shared_ptr<IExternalShareService> share_;
};

} // namespace Orvane::Tessary::ExternalShare
