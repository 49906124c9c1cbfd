-- The organisation tree: each department and team keeps the labour it carried out (hours and
-- lei) and its productivity index K by value (klei) and by hours (kore), with the index used (k:
-- 0 by value, 1 by hours). K goes into the month's pay rows as the realisation rate.
alter table :schema.compartimente
    add column ore_manopera numeric(15,2) default 0,
    add column valoare_manopera numeric(15,2) default 0,
    add column klei numeric(10,3) default 0,
    add column kore numeric(10,3) default 0,
    add column k integer default 0;
alter table :schema.formatii
    add column ore_manopera numeric(15,2) default 0,
    add column valoare_manopera numeric(15,2) default 0,
    add column klei numeric(10,3) default 0,
    add column kore numeric(10,3) default 0,
    add column k integer default 0;
