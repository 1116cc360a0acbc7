#pragma once
// The root of the publisher's services. One scene object carries Orlo and every service
// component; the first root created becomes the process-wide instance and survives scene
// loads, later copies remove themselves. Callers reach every service through
// Orlo::Instance() and one of its service properties (Orlo::Instance()->ads()).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "sdk/root/BuildConfig.h"

namespace OrloSDK {

class Ads;
class MyAds;
class MyLanguage;
class MyPrivacy;
class MyRemoveAds;
class MyReview;
class MyShake;
class MyTips;

class Orlo final : public engine::Component {
    ORLO_COMPONENT(Orlo)
public:
    using Channel = OrloSDK::Channel;


    /// The one live root; null until the first root is created.
    static Orlo* Instance() { return instance_.Get(); }

    /// Distribution channel of this build: the build configuration's, taken when the root is
    /// made; code never changes it.
    Channel curChannel = BuildConfig::Current().channel;
    /// True while the start-up loading screen is up (it sets and clears it).
    bool isLoading = true;

    /// The ad coordinator on the root's object (fetched once, again if it was destroyed).
    Ads* ads();
    /// The house-ads store on the root's object.
    MyAds* myAds();
    /// The privacy service on the root's object.
    MyPrivacy* myPrivacy();
    /// Ad removal by video on the root's object.
    MyRemoveAds* myRemoveAds();
    /// The store review service on the root's object.
    MyReview* myReview();
    /// Vibration and haptics on the root's object.
    MyShake* myShake();
    /// Short notices on the root's object.
    MyTips* myTips();
    /// The interface language on the root's object.
    MyLanguage* myLanguage();

    /// True when the live root's channel is neither GooglePlay nor WDiOS (the build's channel
    /// when no root exists yet).
    static bool IsChinaVersion();
    /// Opens the configured public address and closes it again: true when it opened. Blocks
    /// the caller for at most the configured probe time; any failure reads as false.
    static bool IsInternetConnected();

    void Awake() override;
    void OnDisable() override;

private:
    template <typename T>
    T* Service(engine::Ref<T>& cache) {
        if (T* c = cache.Get()) return c;
        cache = gameObject().GetComponent<T>();
        return cache.Get();
    }

    engine::Ref<Ads> ads_;
    engine::Ref<MyAds> myAds_;
    engine::Ref<MyPrivacy> myPrivacy_;
    engine::Ref<MyRemoveAds> myRemoveAds_;
    engine::Ref<MyReview> myReview_;
    engine::Ref<MyShake> myShake_;
    engine::Ref<MyTips> myTips_;
    engine::Ref<MyLanguage> myLanguage_;

    static inline engine::Ref<Orlo> instance_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"isLoading", &Orlo::isLoading},
    };
};

}  // namespace OrloSDK
