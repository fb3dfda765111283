#pragma once
// ISavable: a classic collection that writes and reads its own file.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};
