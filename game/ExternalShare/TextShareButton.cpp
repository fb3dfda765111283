/*
 * Sends the button's text to the injected service, which must be set before a click.
 */
#include "game/ExternalShare/TextShareButton.h"

#include "game/ExternalShare/IExternalShareService.h"

namespace Orvane::Tessary::ExternalShare {

void TextShareButton::OnClick() {
    share_->ShareNative(shareText, "", nullptr);
}

} // namespace Orvane::Tessary::ExternalShare
