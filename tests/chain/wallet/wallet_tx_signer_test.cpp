// The wallet-backed signer of JSON transaction requests: a wallet in the folder signs; a
// name that reaches outside the folder is refused before any file is touched.
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/wallet/zyr_chain_wallet_tx_signer.h"
#include "wallet_test_support.h"

#include <json-c/json.h>

using namespace wallet_test;

TEST(WalletTxSigner, SignsWithTheNamedWalletAndRefusesPaths)
{
    TempDir dir;
    // "outside" is a real wallet one level above the signer's folder, so refusing "../outside"
    // below cannot be explained by a missing file.
    std::filesystem::create_directories(dir / "inner");
    zyr_chain_wallet_t *w = make_wallet(dir / "inner", "payer");
    ASSERT_TRUE(w);
    zyr_chain_wallet_close(w);
    w = make_wallet(dir.path(), "outside");
    ASSERT_TRUE(w);
    zyr_chain_wallet_close(w);

    zyr_chain_tx_json_signer_t signer;
    // A named string keeps the pointer passed to init valid for as long as the signer is used.
    std::string folder = dir / "inner";
    zyr_chain_wallet_tx_json_signer_init(&signer, folder.c_str());

    zyr_enc_key_t *key = signer.wallet_key(signer.ctx, "payer");
    ASSERT_TRUE(key);
    // The key returned by the callback belongs to the caller.
    zyr_enc_key_delete(key);
    // Starts after the successful lookup, so that an unexpected error there is still logged.
    QuietLog quiet;
    EXPECT_FALSE(signer.wallet_key(signer.ctx, "../outside"));
    EXPECT_FALSE(signer.wallet_key(signer.ctx, "missing"));

    zyr_chain_datum_tx_t *tx = nullptr;
    json_object *errors = json_object_new_array();
    int rc = zyr_chain_net_tx_create_by_json(
        json_tokener_parse(R"({"items":[{"type":"data","type_tsd":1,"data":"x"},{"type":"sign","wallet":"payer"}]})"),
        nullptr, errors, &signer, &tx, nullptr, nullptr);
    ASSERT_EQ(rc, 0) << json_object_to_json_string(errors);
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(tx), 0);
    zyr_chain_datum_tx_delete(tx);
    // tx still holds the address of the deleted transaction here, so the EXPECT_FALSE(tx) below
    // passes only if the failing call itself resets it to null.
    rc = zyr_chain_net_tx_create_by_json(
        json_tokener_parse(R"({"items":[{"type":"data","type_tsd":1,"data":"x"},{"type":"sign","wallet":"../outside"}]})"),
        nullptr, errors, &signer, &tx, nullptr, nullptr);
    EXPECT_EQ(rc, ZYR_CHAIN_NET_TX_REQ_SIGN_FAILED);
    EXPECT_FALSE(tx);
    json_object_put(errors);
}
