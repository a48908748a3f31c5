#pragma once
// The second frame class: the same members, stored keys, parts and behaviour as ctrl_SkinableForm;
// only its parts are created in another order (border strips first). No window places it.
#include "controls/ctrl_SkinableForm.h"

class ctrl_SkinnableFormNoHead : public ctrl_SkinableForm {
  public:
    explicit ctrl_SkinnableFormNoHead(tk::Control* parent);
};
