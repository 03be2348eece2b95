#pragma once
// The base of field annotations: records attached to a component's or data asset's field that tell an editor
// how to show it. They carry no behaviour at play time; each only keeps the arguments it was made with.
namespace eng {

class FieldAnnotation {
 public:
  virtual ~FieldAnnotation() = default;
};

}  // namespace eng
