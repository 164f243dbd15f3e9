// A test-only stand-in for the host activity: static methods that record their
// arguments and answer a settable Boolean, the native callbacks of the game library,
// and a few methods that are deliberately missing, mistyped or throwing.
package com.tavrin.wicketquest;

import java.util.ArrayList;
import java.util.List;

public class MainActivity {
    static {
        String lib = System.getProperty("tc.jni.library");
        if (lib != null) System.load(lib);
    }

    private static final List<String> calls = new ArrayList<>();
    /** What every Boolean method answers. */
    public static boolean answer = true;

    private static synchronized void record(String call) { calls.add(call); }

    /** Forces class initialisation (and so the library load) from the test. */
    public static void ready() {}

    /** The calls recorded since the last take, one per line. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // --- native callbacks implemented by the game library ---
    public static native void onRewardCampaignActive();
    public static native void cppAfterFrndList(String text);
    public static native void cppAfterFrndList2(String text);
    public static native void onResultInApp(String text);
    public static native void onIncentVideoPlayed();
    public static native void onUpdateMyVuduDarav();
    public static native void onBee7OffersAvailable(boolean available);
    public static native void onFBButtonClicked(String text);
    public static native void onFBInviteResponse(String text);
    public static native void onInterstitialDismiss();

    /** Calls the native callback `name` as the real activity would. */
    public static void fire(String name, String text) {
        switch (name) {
            case "onRewardCampaignActive": onRewardCampaignActive(); break;
            case "cppAfterFrndList": cppAfterFrndList(text); break;
            case "cppAfterFrndList2": cppAfterFrndList2(text); break;
            case "onResultInApp": onResultInApp(text); break;
            case "onIncentVideoPlayed": onIncentVideoPlayed(); break;
            case "onUpdateMyVuduDarav": onUpdateMyVuduDarav(); break;
            case "onBee7OffersAvailable": onBee7OffersAvailable("true".equals(text)); break;
            case "onFBButtonClicked": onFBButtonClicked(text); break;
            case "onFBInviteResponse": onFBInviteResponse(text); break;
            case "onInterstitialDismiss": onInterstitialDismiss(); break;
            default: throw new IllegalArgumentException(name);
        }
    }

    // --- host methods the game calls ---
    public static void doPurchase(int pack) { record("doPurchase(" + pack + ")"); }
    public static void socialWrapper_openLeaderboard(int board) {
        record("socialWrapper_openLeaderboard(" + board + ")");
    }
    public static void socialWrapper_scorePost(int a, int b, int c, int d, int e, int f, int g,
                                               int h, int i, int j) {
        record("socialWrapper_scorePost(" + a + "," + b + "," + c + "," + d + "," + e + "," + f
               + "," + g + "," + h + "," + i + "," + j + ")");
    }
    public static boolean showFullScreenAd(String placement) {
        record("showFullScreenAd(" + placement + ")");
        return answer;
    }
    public static boolean checkNetworkWithMsg(boolean showMessage) {
        record("checkNetworkWithMsg(" + showMessage + ")");
        return answer;
    }
    public static boolean isBrandingEnabled() {
        record("isBrandingEnabled()");
        return answer;
    }
    public static void openMyUrl(String url) { record("openMyUrl(" + url + ")"); }
    public static void FlurryWithEventParam(String category, String key, String value) {
        record("FlurryWithEventParam(" + category + "|" + key + "|" + value + ")");
    }
    public static void showTNC() { record("showTNC()"); }

    /** Answers at once, from inside the call, like a host with a cached video. */
    public static void playIncentVideo(String placement) {
        record("playIncentVideo(" + placement + ")");
        onIncentVideoPlayed();
    }

    /** A host method that fails: the game must see it as absent (false), not crash. */
    public static boolean isVideoAvailableToPlay() {
        record("isVideoAvailableToPlay()");
        throw new IllegalStateException("no video network");
    }

    /** Same name as a game method but another signature: must not be taken. */
    public static void openReward(long value) { record("openReward(long " + value + ")"); }

    /** An instance method of a static name: must not be taken either. */
    public void shareText() { record("shareText()"); }

    // getRandomBuddy, isRewardCampaignActive and the rest are missing on purpose.
}
