/*
 * Stores the local position, rotation and scale, and works out world values by walking up the
 * parents on each call, with nothing cached. Questions about the hierarchy go to the owning
 * SceneObject, whose answers are turned back into transforms.
 */
#include "engine/core/Transform.h"

namespace Engine {

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  // The hook runs after the store, so an override already sees the new value.
  OnTransformChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = rotation;
  OnTransformChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  OnTransformChanged();
}

Matrix4x4 Transform::LocalMatrix() const {
  // Uses the virtual LocalPosition() and not the field, so a derived class that computes its
  // position is placed by that result.
  return Matrix4x4::TRS(LocalPosition(), localRotation_, localScale_);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Transform* parent = Parent();
  // The parent's matrix stands on the left, so a point goes through the local matrix first and
  // then up through each ancestor.
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

Transform* Transform::Parent() const {
  SceneObject* parent = Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent) {
  Owner().SetParent(parent ? &parent->Owner() : nullptr);
}

int Transform::ChildCount() const {
  return Owner().ChildCount();
}

Transform& Transform::GetChild(int index) const {
  return Owner().Child(index).GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
  const SceneObject* current = &Owner();
  // Each pass steps to the child named before the first slash: "a/b" finds "a", then "b" under it.
  // An empty path gives this transform itself, and "a/" gives the same result as "a".
  while (!path.empty()) {
    const auto slash = path.find('/');
    current = current->FindChild(path.substr(0, slash));
    if (!current) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return &current->GetTransform();
}

int Transform::GetSiblingIndex() const {
  return Owner().SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
  Owner().SetSiblingIndex(index);
}

void Transform::SetAsFirstSibling() {
  Owner().SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
  Owner().SetSiblingIndex(-1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return Owner().IsChildOf(ancestor.Owner());
}

}  // namespace Engine
