// The shipped room layouts against the placement rules: a surface that lies over another makes every
// item standing on it touch both, which the rules refuse (a bench item on a sill that the wall also
// covers is never legal), so the wall, the floor and the benches of a layout must not overlap.
#include "game/Buildings/RoomCatalogue.h"
#include "game/Buildings/RoomReaders.h"
#include "game/Item/Catalogs.h"
#include "game/Item/ItemReaders.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Rect.h"
#include "platform/Render/SpriteCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool LayoutIsSurface(const ScenePieceSO& piece) {
    return std::any_of(piece.Tags.begin(), piece.Tags.end(),
                       [](const std::string& t) { return t == "Wall" || t == "Floor" || t == "Bench"; });
}

// The piece's picture as placed by the layout, in world units.
Platform::Core::Rect LayoutPieceBox(const ScenePieceSO& piece) {
    const auto sprite = Platform::Render::SpriteCatalogue::Shipped()->Get(piece.ItemSpritePath);
    const auto size = sprite.WorldSize();
    const auto at = piece.InitialGlobalPosition;
    return Platform::Core::Rect::MinMax(
        {at.x - sprite.pivot.x * size.x, at.y - sprite.pivot.y * size.y},
        {at.x + (1 - sprite.pivot.x) * size.x, at.y + (1 - sprite.pivot.y) * size.y});
}

TEST(DecorationRoomLayout, NoSurfaceOfAShippedRoomLiesOverAnother) {
    Platform::Async::Scheduler scheduler{1};
    Platform::Assets::Loader loader(
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr, &scheduler);
    Orvane::Tessary::Item::RegisterReaders(loader);
    Orvane::Tessary::Buildings::RegisterReaders(loader);
    const auto rooms = Orvane::Tessary::Buildings::ShippedRooms(loader);
    ASSERT_TRUE(rooms);
    for (const auto& room : rooms->RoomCollection) {
        ASSERT_TRUE(room->SceneConfigurationData);
        const auto& pieces = room->SceneConfigurationData->ScenePieces;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                if (!LayoutIsSurface(*pieces[i]) || !LayoutIsSurface(*pieces[j]))
                    continue;
                const auto a = LayoutPieceBox(*pieces[i]), b = LayoutPieceBox(*pieces[j]);
                const bool overlap =
                    a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
                EXPECT_FALSE(overlap) << room->SceneConfigurationData->Name << ": " << pieces[i]->Title
                                      << " and " << pieces[j]->Title;
            }
    }
}

} // namespace
