// Whether a presentation is as it was last saved (or, for an opened one,
// read). The presentation and every part of it (slides, shapes, text
// frames) share one state, and any change made to a part through its
// interface clears it, as the application marks a changed presentation.
// A part that a script keeps after its presentation has closed changes a
// state nobody reads any more.
#pragma once

#include <memory>

namespace presmodel {

class SavedState {
 public:
  explicit SavedState(bool saved) : saved_(saved) {}

  bool saved() const { return saved_; }
  void set_saved(bool saved) { saved_ = saved; }
  void Changed() { saved_ = false; }

 private:
  bool saved_;
};

using SharedSavedState = std::shared_ptr<SavedState>;

}  // namespace presmodel
