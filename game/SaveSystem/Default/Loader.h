#pragma once
// Default::Loader: reads metadata and data files of save objects. Before reading a pair it finishes
// or undoes a pair write that was cut short (Storage::FilePair).

#include "game/SaveSystem/Default/ILoader.h"
#include "game/SaveSystem/Encryption/ICipher.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::SaveSystem::Default {

class Loader final : public ILoader {
public:
    using Dependencies = Platform::DI::Deps<Encryption::ICipherFactory>;
    explicit Loader(std::shared_ptr<Encryption::ICipherFactory> cipherFactory);

    // The classic store's loader reads a save object's file through this: Load with the classic
    // encryption context.
    static void LoadWithClassicContext(ILoader& loader, Storage::ILocalData& object);

    Storage::Metadata GetMetadata(IVersioned& object) override;
    void Load(IVersioned& object, const std::optional<Encryption::EncryptionContext>& context) override;

private:
    std::shared_ptr<Encryption::ICipherFactory> cipherFactory_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
