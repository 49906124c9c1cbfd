-- The month's figures that the single declaration takes from the user: the work-accident cases
-- paid from the work-accident fund, by kind (it: temporary incapacity, tt: temporary transfer,
-- rt: reduced working time, cc: retraining), with the death allowances' and sick-pay columns and
-- the day labourers' tax (a12, one row per month keyed by ln and an); and the subsidies and
-- reductions of the unemployment fund, recovered and to be refunded (cap2, keyed by ld and ad).
-- Whole lei and counts, 0 by default. The obligation rows' names of the declaration's lists are
-- longer than the 250 characters d100 took.

alter table :schema.d100 alter column denumire type varchar(400);

alter table :schema.a12 add column if not exists ln integer;
alter table :schema.a12 add column if not exists an integer;
alter table :schema.a12 add column if not exists sumad integer default 0;
alter table :schema.a12 add column if not exists nrcazit integer default 0;
alter table :schema.a12 add column if not exists nrcaztt integer default 0;
alter table :schema.a12 add column if not exists nrcazrt integer default 0;
alter table :schema.a12 add column if not exists nrcazcc integer default 0;
alter table :schema.a12 add column if not exists nrppit integer default 0;
alter table :schema.a12 add column if not exists nrpptt integer default 0;
alter table :schema.a12 add column if not exists nrpprt integer default 0;
alter table :schema.a12 add column if not exists nrppcc integer default 0;
alter table :schema.a12 add column if not exists sumait integer default 0;
alter table :schema.a12 add column if not exists sumatt integer default 0;
alter table :schema.a12 add column if not exists sumart integer default 0;
alter table :schema.a12 add column if not exists sumacc integer default 0;
alter table :schema.a12 add column if not exists fambpv integer default 0;
alter table :schema.a12 add column if not exists tsumait integer default 0;
alter table :schema.a12 add column if not exists tsumatt integer default 0;
alter table :schema.a12 add column if not exists tsumart integer default 0;
alter table :schema.a12 add column if not exists tsumacc integer default 0;
alter table :schema.a12 add column if not exists tbass integer default 0;
alter table :schema.a12 add column if not exists tbass_n integer default 0;
alter table :schema.a12 add column if not exists tbass_d integer default 0;
alter table :schema.a12 add column if not exists tbass_s integer default 0;
alter table :schema.a12 add column if not exists casan_cm integer default 0;
alter table :schema.a12 add column if not exists contr_cm integer default 0;
alter table :schema.a12 add column if not exists impozitzilieri integer default 0;

alter table :schema.cap2 add column if not exists ld integer;
alter table :schema.cap2 add column if not exists ad integer;
alter table :schema.cap2 add column if not exists sub80rec integer default 0;
alter table :schema.cap2 add column if not exists sub80res integer default 0;
alter table :schema.cap2 add column if not exists sc80144rec integer default 0;
alter table :schema.cap2 add column if not exists sc80144res integer default 0;
alter table :schema.cap2 add column if not exists sub85rec integer default 0;
alter table :schema.cap2 add column if not exists sub85res integer default 0;
alter table :schema.cap2 add column if not exists sc85144rec integer default 0;
alter table :schema.cap2 add column if not exists sc85144res integer default 0;
alter table :schema.cap2 add column if not exists sub58rec integer default 0;
alter table :schema.cap2 add column if not exists sub58res integer default 0;
alter table :schema.cap2 add column if not exists sub116rec integer default 0;
alter table :schema.cap2 add column if not exists sub116res integer default 0;
alter table :schema.cap2 add column if not exists red9394rec integer default 0;
alter table :schema.cap2 add column if not exists red9394res integer default 0;
alter table :schema.cap2 add column if not exists sub17arec integer default 0;
alter table :schema.cap2 add column if not exists sub17ares integer default 0;
alter table :schema.cap2 add column if not exists sub17brec integer default 0;
alter table :schema.cap2 add column if not exists sub17bres integer default 0;
alter table :schema.cap2 add column if not exists sub172rec integer default 0;
alter table :schema.cap2 add column if not exists sub172res integer default 0;
