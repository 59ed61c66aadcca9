#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {

// The place of a scene object: its local position, rotation and scale relative to its parent, and its
// place in the hierarchy (which itself lives in SceneObject). Interface kinds of transform derive from
// this class and compute the local position from their layout.
class Transform : public Component {
 public:
  virtual Vector3 LocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  Matrix4x4 LocalMatrix() const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 Position() const { return LocalToWorldMatrix().MultiplyPoint(Vector3()); }
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }

  Transform* Parent() const;
  // Moves under a new parent keeping the local position, rotation and scale.
  void SetParent(Transform* parent);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  // The descendant at a "/"-separated path of names, or null.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;

 protected:
  // Called after the local position, rotation or scale changed.
  virtual void OnTransformChanged() {}

 private:
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One;
};

}  // namespace Engine
