/*
 * Holds the class paths and JNI method descriptors that the bridges pass to their Java calls. They
 * are plain strings matched at run time, so a wrong one still compiles and fails only when the
 * call is made.
 */
#pragma once

// The app's Java classes the bridges call.
namespace javaclass {
// Packages are separated by slashes, as JNI expects. Renaming a Java class means changing its path
// here and, if it declares native methods, the export names in JniExports.cpp.
inline constexpr const char* kFunctionLibrary = "org/hostapp/cpp/FunctionLibrary";
inline constexpr const char* kAdSdk = "com/brel/gamesdk/AdSdk/AdSdk";
inline constexpr const char* kAdsJniHelper = "org/hostapp/cpp/ads/AdsJniHelper";
inline constexpr const char* kAdmobNativeUtils = "org/hostapp/cpp/AdmobNativeUtils";
inline constexpr const char* kFirebaseSdk = "com/brel/gamesdk/Firebase/FirebaseSdk";
inline constexpr const char* kGeneralSdk = "com/brel/gamesdk/General/GeneralSdk";
inline constexpr const char* kGdprSdk = "com/brel/gamesdk/GDPR/GdprSdk";
// Has the same class name as kGdprSdk; only the package tells them apart.
inline constexpr const char* kManagerGdprSdk = "org/hostapp/cpp/GDPR/GdprSdk";
inline constexpr const char* kAdmobConsentLibrary = "org/hostapp/cpp/AdmobConsentLibrary";
inline constexpr const char* kGameServiceLibrary = "org/hostapp/cpp/GameServiceLibrary";
}  // namespace javaclass

// Descriptors used by more than one bridge.
namespace javasig {
inline constexpr const char* kVoidVoid = "()V";
inline constexpr const char* kBoolVoid = "()Z";
inline constexpr const char* kIntVoid = "()I";
inline constexpr const char* kFloatVoid = "()F";
inline constexpr const char* kStringVoid = "()Ljava/lang/String;";
inline constexpr const char* kVoidBool = "(Z)V";
inline constexpr const char* kVoidInt = "(I)V";
inline constexpr const char* kVoidString = "(Ljava/lang/String;)V";
inline constexpr const char* kIntString = "(Ljava/lang/String;)I";
// Takes a String and an int and returns an int. The semicolon ends the class name and must stay,
// even before another parameter.
inline constexpr const char* kIntStringInt = "(Ljava/lang/String;I)I";
inline constexpr const char* kVoidStringInt = "(Ljava/lang/String;I)V";
inline constexpr const char* kStringString = "(Ljava/lang/String;)Ljava/lang/String;";
inline constexpr const char* kVoidString2 = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* kVoidString3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace javasig
