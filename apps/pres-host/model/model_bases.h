// The not-implemented bases of the host interfaces the sample model
// implements: each answers every operation with E_NOTIMPL, so that a model
// class overrides only the operations it models. tools/omgen writes them
// from the descriptions (host/model_bases/, one header a description).
#pragma once

#include "host/model_bases/presentation/documents/application.h"
#include "host/model_bases/presentation/documents/presentation.h"
#include "host/model_bases/presentation/documents/windows.h"
#include "host/model_bases/presentation/shapes/shapes.h"
#include "host/model_bases/presentation/shapes/text.h"
