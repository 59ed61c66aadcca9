/*
 * Keeps named values in a flat list searched from the front by exact name. Setters go through
 * Slot, which finds or appends the entry, then overwrite its kind and the one field that kind
 * uses. Finders go through Lookup and check the kind before reading a field, so what an earlier
 * kind left in the other fields is not seen.
 */
#include "engine/render/PropertyBlock.h"

#include <algorithm>

namespace Engine {

PropertyBlock::Entry& PropertyBlock::Slot(std::string_view name) {
  for (Entry& entry : entries_) {
    if (entry.name == name) return entry;
  }
  // The new entry is a Float of 0 until the setter fills it. Appending may move the list, so
  // pointers to entries must not be kept across it.
  Entry& entry = entries_.emplace_back();
  entry.name = name;
  return entry;
}

const PropertyBlock::Entry* PropertyBlock::Lookup(std::string_view name) const {
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

void PropertyBlock::SetFloat(std::string_view name, float value) {
  Entry& entry = Slot(name);
  entry.kind = Kind::Float;
  entry.number = value;
}

void PropertyBlock::SetInt(std::string_view name, int value) {
  Entry& entry = Slot(name);
  entry.kind = Kind::Int;
  entry.integer = value;
}

void PropertyBlock::SetColor(std::string_view name, Color value) {
  Entry& entry = Slot(name);
  entry.kind = Kind::Color;
  entry.color = value;
}

void PropertyBlock::SetTexture(std::string_view name, Texture* value) {
  Entry& entry = Slot(name);
  entry.kind = Kind::Texture;
  entry.texture = value;
}

std::optional<float> PropertyBlock::FindFloat(std::string_view name) const {
  const Entry* entry = Lookup(name);
  if (entry == nullptr) return std::nullopt;
  if (entry->kind == Kind::Float) return entry->number;
  // Large integers may round: 16777217 reads as 16777216.
  if (entry->kind == Kind::Int) return static_cast<float>(entry->integer);
  return std::nullopt;
}

std::optional<int> PropertyBlock::FindInt(std::string_view name) const {
  const Entry* entry = Lookup(name);
  if (entry == nullptr) return std::nullopt;
  if (entry->kind == Kind::Int) return entry->integer;
  // A float outside the integer range, or NaN, has no integer value.
  if (entry->kind == Kind::Float && entry->number > -2147483648.0f && entry->number < 2147483648.0f) {
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(entry->number);
  }
  return std::nullopt;
}

std::optional<Color> PropertyBlock::FindColor(std::string_view name) const {
  const Entry* entry = Lookup(name);
  if (entry == nullptr || entry->kind != Kind::Color) return std::nullopt;
  return entry->color;
}

std::optional<Texture*> PropertyBlock::FindTexture(std::string_view name) const {
  const Entry* entry = Lookup(name);
  if (entry == nullptr || entry->kind != Kind::Texture) return std::nullopt;
  // A null texture still fills the optional, unlike a missing name.
  return entry->texture.Get();
}

bool PropertyBlock::Has(std::string_view name) const {
  return Lookup(name) != nullptr;
}

}  // namespace Engine
