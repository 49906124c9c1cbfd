-- The rows of the declarations of obligations (forms 100 and 102): the row number is the
-- two-digit text the lists write ("01", "02", ...), a row may be marked to be reported with
-- nil amounts, and the period column that the initialisation fills with '0'. Rows kept from
-- before take their number with two digits and are not marked.

alter table :schema.d100 alter column rand type varchar(2) using lpad(rand::text, 2, '0');
alter table :schema.d100 add column val_nul boolean default false;
alter table :schema.d100 add column perioada varchar(10);
update :schema.d100 set val_nul = false;
alter table :schema.d102 alter column rand type varchar(2) using lpad(rand::text, 2, '0');
alter table :schema.d102 add column val_nul boolean default false;
alter table :schema.d102 add column perioada varchar(10);
update :schema.d102 set val_nul = false;
