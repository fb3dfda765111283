#pragma once
// The building blocks of the classic dialog and popup templates: a look read from one section of a
// values file (colours, sizes, font sizes, each with a built-in default), and the pieces the builders
// put together (a full-screen image, a centred panel with a column, text rows, button rows).

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"

#include <string>
#include <string_view>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::UI {

class ScreenValues;

struct ClassicLook {
    Platform::Core::Color background{0, 0, 0, 0.6f};
    Platform::Core::Color panel{0.99f, 0.96f, 0.9f, 1};
    Platform::Core::Color title{0.22f, 0.32f, 0.45f, 1};
    Platform::Core::Color text{0.22f, 0.22f, 0.22f, 1};
    Platform::Core::Color button{0.42f, 0.55f, 0.8f, 1};
    Platform::Core::Color buttonText{1, 1, 1, 1};
    Platform::Core::Vector2 panelSize{880, 900};
    float titleSize = 58;
    float textSize = 40;
    float buttonHeight = 130;
    // The panel's rounded corners and soft shadow, in reference pixels (0: none).
    float cornerRadius = 24;
    float shadowSize = 28;

    static ClassicLook From(const ScreenValues& values, std::string_view section);
};

namespace ClassicParts {

// A child over the whole parent with an image of `color`.
Platform::Engine::UI::Image& FullScreenImage(Platform::Engine::GameObject& parent, const std::string& name,
                                             Platform::Core::Color color);
// The centred panel (named "Panel") with a vertical column of rows.
Platform::Engine::GameObject& Panel(Platform::Engine::GameObject& parent, const ClassicLook& look);
// A row `height` tall with a wrapped, centred text: from the string table when `key` is given.
Platform::Engine::UI::Text& TextRow(Platform::Engine::GameObject& column, const std::string& name,
                                    float height, float size, Platform::Core::Color color, const char* table,
                                    const char* key, const std::string& text = {});
// A row with a button and its label (named name + "Label"), from the string table.
Platform::Engine::UI::Button& ButtonRow(Platform::Engine::GameObject& column, const ClassicLook& look,
                                        const std::string& name, const char* table, const char* key);

} // namespace ClassicParts

} // namespace Orvane::Tessary::UI
