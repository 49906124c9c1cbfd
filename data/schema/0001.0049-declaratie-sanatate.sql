-- The health-fund declaration's work tables. Each holds the last declaration built (the build
-- empties and refills them in one transaction): the insured persons by category and house
-- (`a3a`), their co-insured dependants (`a3b`), one row per house (`a3c`), the employer's
-- sick-leave totals (`cm1`, one row) and one row per sick-leave certificate (`cm2`). The columns
-- carry the names of the declaration files' fields. Amounts are whole lei; `mzbci` keeps its
-- decimals; the personal codes of `a3a` and `a3b` are 13-digit numbers.
--
-- `opsanatate` holds the payment orders of the contributions: its key first, then the columns in
-- the order of the payment-order file. No window has written its former shape; a table that holds
-- rows anyway is not guessed at: the step stops and says so.
--
-- The houses keep the insured persons' contribution due and paid (`sdl_asig`, `svt_asig`) beside
-- the employer's sums.

do $$
begin
    if exists (select 1 from :schema.opsanatate) then
        raise exception 'Tabela opsanatate are randuri in forma veche; mutati-le inainte de actualizare.';
    end if;
end $$;

drop table if exists :schema.a3a;
create table :schema.a3a (
    id serial primary key,
    ln integer,
    an integer,
    cf varchar(20),
    rj varchar(10),
    rn varchar(10),
    ra varchar(10),
    nume varchar(50),
    prenume varchar(50),
    cnp numeric(13,0),
    cat varchar(3),
    ang date,
    pl date,
    sdl integer,
    svl integer,
    nrep varchar(50),
    prep varchar(50),
    idcasaasigurari integer
);

drop table if exists :schema.a3b;
create table :schema.a3b (
    id serial primary key,
    ln integer,
    an integer,
    cf varchar(20),
    rj varchar(10),
    rn varchar(10),
    ra varchar(10),
    cnp numeric(13,0),
    cnpc numeric(13,0),
    numec varchar(50),
    prenumec varchar(50),
    tipc varchar(1),
    nrep varchar(50),
    prep varchar(50),
    idcasaasigurari integer
);

drop table if exists :schema.a3c;
create table :schema.a3c (
    id serial primary key,
    ln integer,
    an integer,
    cf varchar(20),
    rj varchar(10),
    rn varchar(10),
    ra varchar(10),
    cas_asig varchar(20),
    sdla integer,
    svta integer,
    sdl_asig integer,
    svt_asig integer,
    nrep varchar(50),
    prep varchar(50)
);

drop table if exists :schema.cm1;
create table :schema.cm1 (
    id serial primary key,
    cas_ang varchar(20),
    tipd integer,
    ln integer,
    an integer,
    den_ang varchar(100),
    cui varchar(20),
    reg_com varchar(50),
    nr_angaj integer,
    faambp integer,
    c_faambp integer,
    tot_dud_br integer,
    tot_contri integer,
    fond_contr integer,
    caz_g1 integer, caz_g2 integer, caz_g3 integer, caz_g4 integer, caz_g5 integer,
    zi_pre_g1 integer, zi_pre_g2 integer, zi_pre_g3 integer, zi_pre_g4 integer, zi_pre_g5 integer,
    tot_zi_pre integer,
    tot_sum integer,
    zi_fn_g1 integer, zi_fn_g2 integer, zi_fn_g3 integer, zi_fn_g4 integer, zi_fn_g5 integer,
    fn_g1 integer, fn_g2 integer, fn_g3 integer, fn_g4 integer, fn_g5 integer,
    tot_anter integer,
    tot_cuant_ integer,
    compensat integer,
    tot_recup integer,
    tot_virat integer,
    adr_loc varchar(50),
    adr_str varchar(100),
    adr_nr varchar(20),
    adr_bl varchar(20),
    adr_sc varchar(10),
    adr_et varchar(10),
    adr_ap varchar(10),
    adr_tel varchar(30),
    adr_jud varchar(20),
    adr_sect integer,
    e_mail varchar(100),
    b1 varchar(100), f1 varchar(100), c1 varchar(50),
    b2 varchar(100), f2 varchar(100), c2 varchar(50),
    data_lichi date,
    nrf integer
);

drop table if exists :schema.cm2;
create table :schema.cm2 (
    id serial primary key,
    tipd integer,
    ln integer,
    an integer,
    den_ang varchar(100),
    cui varchar(20),
    nr_crt integer,
    tip_rectif varchar(1),
    nume_asig varchar(101),
    cnp varchar(13),
    cas_asig varchar(20),
    zi_lucrat integer,
    tot_zi_luc integer,
    serie_ccm varchar(10),
    numar_ccm varchar(20),
    zi_pre_ang integer,
    zi_pre integer,
    zi_fn integer,
    cod_indemn varchar(2),
    serie_ccm_ varchar(10),
    numar_ccm_ varchar(20),
    fn integer,
    sum_ang integer,
    cod_urg varchar(10),
    cod_contag varchar(10),
    loc_pres integer,
    data_acord date,
    data_inc date,
    data_sf date,
    cnp_copil varchar(13),
    baza_calc integer,
    zi_bz_calc integer,
    mzbci numeric(14,4),
    me_nr varchar(30)
);

drop table :schema.opsanatate;
create table :schema.opsanatate (
    id serial primary key,
    nrop numeric(10,0),
    dataop date,
    valop numeric(15,0),
    tippl varchar(3)
);

alter table :schema.casesanatate add column if not exists sdl_asig numeric(15,0) default 0;
alter table :schema.casesanatate add column if not exists svt_asig numeric(15,0) default 0;
