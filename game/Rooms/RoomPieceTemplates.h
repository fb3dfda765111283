#pragma once
// The templates of the rooms' fixed pieces, registered under the template keys the room layouts name
// ("Prefabs/Rooms/Wall", ...): each piece is a sprite renderer (its picture is the record's sprite
// key, set by the scene that builds the room) tagged with the kind of spot it offers ("Wall", "Floor",
// "Bench"); a cluttered piece covers its sub-scene with a "DecorationItemCover" child until it opens.
// "Prefabs/Rooms/CameraRig" is the layouts' camera rig: a state-driven group with one virtual camera
// child per camera state ("Windowsill" frames the windowsill too).

namespace Platform::Engine {
class TemplateRegistry;
}

void RegisterRoomPieceTemplates(Platform::Engine::TemplateRegistry& templates);
