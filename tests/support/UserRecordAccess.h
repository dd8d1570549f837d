#pragma once
// Tests set up and read the player's record directly, including records only the load path would
// repair (negative amounts, unknown items) that the windows must still survive.
#include "save/UserDataServices.h"

class UserRecordAccess {
  public:
    static UserData& Record(UserDataServices& user) { return user.userData; }
};

/// The record `user` holds, to read or change in place.
inline UserData& UserRecord(UserDataServices& user) {
    return UserRecordAccess::Record(user);
}
