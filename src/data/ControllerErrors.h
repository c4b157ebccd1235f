#pragma once
// The error classes of the data controller and its pooled connections.
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EDataControllerError, "TDataController::");
QUILLORY_UNIT_SUBERROR(EDataControllerAccessViolation, EDataControllerError, " - Access Violation");
class EDBLoginError : public EDataControllerError {
public:
    using EDataControllerError::EDataControllerError;
};
QUILLORY_UNIT_ERROR(EConnectionError, "TConnection::");
QUILLORY_UNIT_SUBERROR(EConnectionAccessViolation, EConnectionError, " - Access violation");
