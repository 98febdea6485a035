// The failure kinds of the program: stream errors of the file layer and picture decode errors.
#pragma once

#include <stdexcept>
#include <string>

// Base of every failure that reaches the general error report; what() is shown to the user.
class EGeminoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EStreamError : public EGeminoError {
public:
    using EGeminoError::EGeminoError;
};

// A file cannot be opened for reading.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file cannot be created or written.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Fewer bytes than asked for, or a size that cannot be right.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Memory ran out while a file was read or decoded; the text names the file.
class EOutOfMemory : public EGeminoError {
public:
    using EGeminoError::EGeminoError;
};

// A picture file that its decoder cannot read.
class EInvalidGraphic : public EGeminoError {
public:
    using EGeminoError::EGeminoError;
};

// The JPEG decoder or encoder failed.
class EJPEG : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};
